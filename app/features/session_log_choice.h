// One outcome the mentor may tick in the session record's editor.
#pragma once

#include <QString>

// The programme's active outcomes, then those of the record that were archived since.
struct SessionLogChoice
{
    bool archived = false;
    QString id;
    QString title;

    // The chip's label: the title, with " (Archived)" after an archived one.
    QString label() const { return archived ? title + QStringLiteral(" (Archived)") : title; }
    bool operator==(const SessionLogChoice &) const = default;
};
