// The CSV text of a mentee's evidence: one line per session, in South African SAST.
#pragma once

#include "models_evidence.h"

#include <QString>

// A header line and one line per session, each ended by CR LF. No byte-order mark: the
// saver adds it. Only the sessions are read.
QString evidenceCsv(const MenteeEvidence &evidence);
