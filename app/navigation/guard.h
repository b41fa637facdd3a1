// The redirect guard: keeps visitors, users without consent and users of the wrong role away
// from pages that are not theirs. Pure: it reads the AuthState each time it runs.
#pragma once

#include <QString>
#include <optional>

class AuthState;

// Where the requested location should lead instead, or none to stay.
std::optional<QString> guard(const AuthState &auth, const QString &location);

// True for a sign-in target that is a path of this application: it begins with exactly one
// "/" (not "//", not "/\"), so it can never name another host.
bool isLocalTarget(const QString &target);

// How many redirects in a row the router follows before it gives up on the chain.
constexpr int kRedirectLimit = 5;

// The location the guard finally leaves the user on: the guard runs again on every target.
// A chain longer than kRedirectLimit (only nested sign-in targets make one) is cut off and
// leads to the home location instead.
QString settledLocation(const AuthState &auth, const QString &location);
