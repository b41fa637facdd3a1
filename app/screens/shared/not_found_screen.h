// The state of the page shown for a location the application does not know: its one way on.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class NotFoundScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Replaces the location with "/", which the router turns into the viewer's home.
    Q_INVOKABLE void goHome();
};
