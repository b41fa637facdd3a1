// The welcome page's state: where its two layouts switch, the one text built from the
// academic e-mail suffix, and the page's ways on (registration, sign-in, the privacy notice).
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class LandingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString studentsVerifiedPoint READ studentsVerifiedPoint CONSTANT)

public:
    // The hero stands beside its panel from this window width.
    static constexpr qreal kWideWindowFrom = 1024;
    // The steps and the audience cards stand in a row from this width inside the padding.
    static constexpr qreal kCardRowFrom = 840;

    explicit LandingScreenState(QObject *parent = nullptr);

    QString studentsVerifiedPoint() const;

    Q_INVOKABLE static bool heroSideBySide(qreal windowWidth)
    {
        return windowWidth >= kWideWindowFrom;
    }
    Q_INVOKABLE static bool cardsInRow(qreal availableWidth)
    {
        return availableWidth >= kCardRowFrom;
    }

    Q_INVOKABLE void signIn();
    Q_INVOKABLE void createAccount();
    // Opens the privacy notice; ends when it is closed.
    Q_INVOKABLE void showPrivacyNotice();
    QCoro::Task<> doShowPrivacyNotice();
};
