// The names of the application's list models, each given by the model's own .cpp with
// TANDREL_LIST_MODEL, so that a test can ask for every model, not only the ones it knows.
#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <type_traits>

namespace ListModelRegistry {

// Sorted. Only models whose .cpp the program links: every model of the QML module, once the
// module's types are registered.
QStringList names();

// Adds a name; what TANDREL_LIST_MODEL does at start-up.
bool add(const char *name);

} // namespace ListModelRegistry

// In the model's .cpp, at namespace scope: TANDREL_LIST_MODEL(WeekMeterModel);
#define TANDREL_LIST_MODEL(Model)                                                                  \
    namespace {                                                                                    \
    [[maybe_unused]] const bool kListModelRegistered##Model = ListModelRegistry::add(#Model);      \
    }                                                                                              \
    static_assert(std::is_base_of_v<QAbstractItemModel, Model>, #Model " is not a list model")
