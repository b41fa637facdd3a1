#include "screen_state/list_model_registry.h"

#include <algorithm>

namespace {

// Made on first use, so that the models' registrations, run before main() in any order, find
// it in place.
QStringList &registered()
{
    static QStringList names;
    return names;
}

} // namespace

QStringList ListModelRegistry::names()
{
    QStringList sorted = registered();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool ListModelRegistry::add(const char *name)
{
    registered().append(QString::fromLatin1(name));
    return true;
}
