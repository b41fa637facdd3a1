// Reading a list model as QML does: a row's value by its role's name, or one named role of
// every row, in order.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The value of the named role in `row`; invalid when the model has no such role.
inline QVariant roleValue(const QAbstractItemModel &model, int row, const QByteArray &roleName)
{
    const int role = model.roleNames().key(roleName, -1);
    if (role < 0) return {};
    return model.data(model.index(row, 0), role);
}

inline QVariantList roleValues(const QAbstractItemModel &model, const QByteArray &roleName)
{
    const int role = model.roleNames().key(roleName, -1);
    Q_ASSERT_X(role >= 0, "roleValues", roleName.constData());
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role));
    return values;
}

// As roleValues, each value as text ("true" for a flag that is on).
inline QStringList roleTexts(const QAbstractItemModel &model, const QByteArray &roleName)
{
    QStringList texts;
    for (const QVariant &value : roleValues(model, roleName))
        texts.append(value.toString());
    return texts;
}
