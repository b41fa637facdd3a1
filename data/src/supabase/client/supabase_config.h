// Where the hosted service lives: the project address and the publishable anonymous key.
#pragma once

#include <QString>
#include <QUrl>

struct SupabaseConfig
{
    QUrl projectUrl;
    QString anonKey;

    // The build's defaults, each replaced by TANDREL_SUPABASE_URL / TANDREL_SUPABASE_ANON_KEY
    // when that variable is set and not empty (tests point a hosted build at a local stand-in).
    static SupabaseConfig fromEnvironment();
    // The same rule over given defaults, so it can be tested without rebuilding.
    static SupabaseConfig fromEnvironment(const SupabaseConfig &defaults);

    bool isComplete() const
    {
        return projectUrl.isValid() && !projectUrl.host().isEmpty() && !anonKey.isEmpty();
    }
};
