// Reading a list model as QML does: a row's value by its role's name.
#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QVariant>

// The value of the named role in `row`; invalid when the model has no such role.
inline QVariant roleValue(const QAbstractItemModel &model, int row, const QByteArray &roleName)
{
    const int role = model.roleNames().key(roleName, -1);
    if (role < 0) return {};
    return model.data(model.index(row, 0), role);
}
