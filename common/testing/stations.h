#pragma once
// Another station, for tests of what a screen does when the stored row changed under it.

#include <QString>

namespace testing {

// Another station writing one database file through its own connection (as a second machine
// would); what it writes is seen by this station's next read. False (with a warning) when the
// statement failed.
bool otherStationExec(const QString& file, const QString& sql);

} // namespace testing
