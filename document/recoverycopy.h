#pragma once

#include "mapstate.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mobrex {

// The map being edited as the editor keeps it between runs, so that work
// not yet saved outlives a close or a crash: every value, the grid with
// its flags and current flag, the tileset entry shown, the four tile box
// texts and the file name the map refers to.
struct RecoveryCopy
{
    MapState state;
    QString fileName;

    bool operator==(const RecoveryCopy &) const = default;
};

// Why a copy could not be read. Each has a short name, given to a copy
// that is set aside.
enum class RecoveryCopyFault {
    None,
    NotACopy, // no copy of this program at all
    Newer,    // written by a newer version of the editor
    Damaged,  // cut short, changed, or holding values no map has
};
QString RecoveryCopyFaultName(RecoveryCopyFault fault);

// What a read gives back: a whole copy, or the fault and an error text that
// names the file.
struct RecoveryCopyResult
{
    std::optional<RecoveryCopy> copy;
    RecoveryCopyFault fault = RecoveryCopyFault::None;
    QString errorString;

    explicit operator bool() const { return copy.has_value(); }
};

// The layout of a copy: a header of fixed size, then the values. The
// checksum covers the values, so a copy cut short or changed on the disk
// is told from a good one.
namespace RecoveryCopyLayout {
constexpr char Magic[] = "MobrexUC"; // 8 bytes, without the closing zero
constexpr int MagicSize = 8;
constexpr int Version = 8;      // uint16, little-endian
constexpr int PayloadSize = 10; // uint32: the bytes of the values
constexpr int Checksum = 14;    // uint32: the first four bytes of the values' SHA-256
constexpr int Payload = 18;     // the values, in a QDataStream of CurrentVersion's form
constexpr int HeaderSize = Payload;
constexpr quint16 CurrentVersion = 1;
} // namespace RecoveryCopyLayout

QByteArray EncodeRecoveryCopy(const RecoveryCopy &copy);
// fileName is used in error texts.
RecoveryCopyResult ReadRecoveryCopy(const QByteArray &bytes, const QString &fileName);

} // namespace mobrex
