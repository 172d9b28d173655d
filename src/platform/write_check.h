#pragma once

#include <QString>

namespace orvik {

// Why a file of about `size` bytes could not be written at `path` just now, asked after a
// write that failed without saying why: the steps of a safe save (its folder made where
// missing, the file opened for writing where it exists, a new file made beside it, the
// bytes written and synced) are tried with nothing left behind. The errno of the first
// step the file system refuses; 0 when all of them go through.
int writeRefusal(const QString& path, qint64 size);

}  // namespace orvik
