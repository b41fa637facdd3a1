// Whether a form's password fields are drawn as dots, with what its show/hide button says and
// shows; the sign-in, registration and reset-password forms each hold one.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class PasswordVisibility : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Held by a form's state")
    // The passwords are drawn as dots while set; set at first.
    Q_PROPERTY(bool obscured READ obscured WRITE setObscured NOTIFY obscuredChanged)
    // "Show password" or "Hide password", also the button's accessible name.
    Q_PROPERTY(QString toggleTooltip READ toggleTooltip NOTIFY obscuredChanged)
    Q_PROPERTY(QString toggleIcon READ toggleIcon NOTIFY obscuredChanged)

public:
    using QObject::QObject;

    bool obscured() const { return m_obscured; }
    void setObscured(bool obscured);
    QString toggleTooltip() const;
    QString toggleIcon() const;

    // Flips between dots and the typed passwords.
    Q_INVOKABLE void toggle() { setObscured(!m_obscured); }

Q_SIGNALS:
    void obscuredChanged();

private:
    bool m_obscured = true;
};
