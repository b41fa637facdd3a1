// The hook that could show a meeting inside the window; the desktop opens every call outside.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

class MeetingEmbed
{
public:
    virtual ~MeetingEmbed() = default;
    // The QML component that shows the call at callAddress inside the window, or none when
    // the call opens outside the application.
    virtual std::optional<QUrl> meetingView(const QUrl &callAddress) const = 0;
    // One sentence for the user on where the call opens.
    virtual QString note() const = 0;
};

// The desktop form: no in-app meeting, the system's URL opener opens the call.
class ExternalMeeting : public MeetingEmbed
{
public:
    std::optional<QUrl> meetingView(const QUrl &callAddress) const override;
    QString note() const override;
};

// The platform's hook, made on first use and kept for the run.
const MeetingEmbed &meetingEmbed();
