// The check that a web address typed by a user may be handed to the system's URL opener.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// An http or https address with a host, trimmed and without white space inside; else none.
std::optional<QUrl> safeWebLink(const std::optional<QString> &text);
