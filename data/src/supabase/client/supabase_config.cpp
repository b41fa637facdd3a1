/*
 * Builds the service configuration by starting from compiled-in defaults and letting two
 * environment variables replace the address and the key independently of each other.
 */
#include "supabase/client/supabase_config.h"

#include <QByteArray>
#include <QtGlobal>

// A hosted build passes its project through -DTANDREL_SUPABASE_DEFAULT_URL="..." and
// -DTANDREL_SUPABASE_DEFAULT_ANON_KEY="..."; without them the environment must supply both.
#ifndef TANDREL_SUPABASE_DEFAULT_URL
#define TANDREL_SUPABASE_DEFAULT_URL ""
#endif
#ifndef TANDREL_SUPABASE_DEFAULT_ANON_KEY
#define TANDREL_SUPABASE_DEFAULT_ANON_KEY ""
#endif

SupabaseConfig SupabaseConfig::fromEnvironment()
{
    return fromEnvironment({ QUrl(QStringLiteral(TANDREL_SUPABASE_DEFAULT_URL)),
        QStringLiteral(TANDREL_SUPABASE_DEFAULT_ANON_KEY) });
}

SupabaseConfig SupabaseConfig::fromEnvironment(const SupabaseConfig &defaults)
{
    SupabaseConfig config = defaults;
    const QString url = qEnvironmentVariable("TANDREL_SUPABASE_URL").trimmed();
    // A variable holding only spaces counts as unset. A malformed address still replaces the
    // default: strict parsing leaves an invalid QUrl, and isComplete() is then false.
    if (!url.isEmpty()) config.projectUrl = QUrl(url, QUrl::StrictMode);
    const QString key = qEnvironmentVariable("TANDREL_SUPABASE_ANON_KEY").trimmed();
    if (!key.isEmpty()) config.anonKey = key;
    return config;
}
