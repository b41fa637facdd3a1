// Who is signed in, as a screen asks it: the id and role, and where a session places them.
#pragma once

#include "models_core.h"

#include <QString>
#include <optional>

struct Viewer
{
    QString id; // empty while nobody is signed in
    std::optional<UserRole> role;

    static Viewer of(const std::optional<Profile> &user);

    bool signedIn() const { return !id.isEmpty(); }
    bool isMentorOf(const SessionView &view) const { return signedIn() && view.mentor.id == id; }
    bool isMenteeOf(const SessionView &view) const { return signedIn() && view.mentee.id == id; }
    // True for a message, note or review the signed-in user wrote.
    bool wrote(const QString &authorId) const { return signedIn() && authorId == id; }
    // The other participant of the session.
    PersonSummary counterpart(const SessionView &view) const { return view.counterpart(id); }
};
