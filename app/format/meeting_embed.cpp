/*
 * Gives no in-window view for any call address; one ExternalMeeting without state serves all
 * callers of meetingEmbed().
 */
#include "format/meeting_embed.h"

std::optional<QUrl> ExternalMeeting::meetingView(const QUrl &callAddress) const
{
    Q_UNUSED(callAddress);
    return std::nullopt;
}

QString ExternalMeeting::note() const
{
    return QStringLiteral(
        "It opens in the Jitsi Meet app if you have it, otherwise in your browser.");
}

const MeetingEmbed &meetingEmbed()
{
    static const ExternalMeeting embed;
    return embed;
}
