// The recovery copy's bytes: every value comes back, and a copy that is
// cut, changed, newer or no copy at all is told apart and never read as a
// map.

#include "recoverycopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <map>

namespace mobrex {
namespace {

// Every value away from its default; the flag table with a gap and the
// current flag past the last flag, as mid-stroke.
RecoveryCopy fullCopy()
{
    RecoveryCopy copy;
    MapState &s = copy.state;
    s.raceHeight = 999;
    s.matrixHeightExtra = -998;
    s.groundType = 3;
    s.backgroundColor = {1, 128, 255};
    s.viewDistance = 144;
    s.carDistance = 1;
    s.tileTexts = {QStringLiteral("12"), QString(), QStringLiteral("x\u00e9\u4e2d"), QStringLiteral("-32768")};
    s.tilesetEntry = 41;
    s.screenSize = 100;
    s.angle = 359;
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            s.grid.PaintCell(x, y, (x * 7 + y) % 3 - 1);
    for (int16_t j = 0; j < 64; ++j) {
        if (j == 5)
            continue;
        int16_t nr = j;
        s.grid.SetFlagX(nr, int16_t(j % 16));
        s.grid.SetFlagY(nr, int16_t(j / 16 + 1));
    }
    s.grid.setflagnr(63); // the last the editor holds
    copy.fileName = QStringLiteral("/home/someone/vezzo/Race\u00e912.Map");
    return copy;
}

TEST(RecoveryCopyTest, EveryValueComesBack)
{
    const RecoveryCopy copy = fullCopy();
    const RecoveryCopyResult read = ReadRecoveryCopy(EncodeRecoveryCopy(copy), QStringLiteral("c.mapcopy"));
    ASSERT_TRUE(read) << read.errorString.toStdString();
    EXPECT_TRUE(*read.copy == copy);
    EXPECT_TRUE(ReadRecoveryCopy(EncodeRecoveryCopy(RecoveryCopy()), QStringLiteral("c")).copy == RecoveryCopy());
}

// The bytes of one known copy, for each version of the layout. A change of
// what a copy holds or of how it is written changes these bytes: raise
// RecoveryCopyLayout::CurrentVersion (so that an older editor refuses the
// copy instead of misreading it) and add the new version's line here.
TEST(RecoveryCopyTest, TheBytesOfAKnownCopyArePinnedToTheVersion)
{
    const std::map<quint16, QByteArray> sha256 = {
        {1, "26bf4ae20971d8593002c924c8073ccebca8fc01e264322624a5f2cddff03d10"},
    };
    const QByteArray bytes = EncodeRecoveryCopy(fullCopy());
    ASSERT_EQ(qFromLittleEndian<quint16>(bytes.constData() + RecoveryCopyLayout::Version), RecoveryCopyLayout::CurrentVersion);
    ASSERT_TRUE(sha256.count(RecoveryCopyLayout::CurrentVersion)) << "a new version needs its line";
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              sha256.at(RecoveryCopyLayout::CurrentVersion).toStdString())
        << "the copy's bytes changed without a new version";
}

TEST(RecoveryCopyTest, FaultsAreToldApartAndNamed)
{
    namespace L = RecoveryCopyLayout;
    const QByteArray good = EncodeRecoveryCopy(fullCopy());
    auto withVersion = [&](quint16 v) {
        QByteArray b = good;
        qToLittleEndian<quint16>(v, b.data() + L::Version);
        return b;
    };
    const struct
    {
        const char *what;
        QByteArray bytes;
        RecoveryCopyFault fault;
    } cases[] = {
        {"empty", QByteArray(), RecoveryCopyFault::NotACopy},
        {"a race map", QByteArray(1060, '\x01'), RecoveryCopyFault::NotACopy},
        {"version 0", withVersion(0), RecoveryCopyFault::NotACopy},
        {"a newer version", withVersion(L::CurrentVersion + 1), RecoveryCopyFault::Newer},
        {"cut in the header", good.left(L::HeaderSize - 1), RecoveryCopyFault::Damaged},
        {"cut in the values", good.chopped(1), RecoveryCopyFault::Damaged},
        {"longer", good + '\0', RecoveryCopyFault::Damaged},
    };
    for (const auto &c : cases) {
        const RecoveryCopyResult read = ReadRecoveryCopy(c.bytes, QStringLiteral("/r/x.mapcopy"));
        EXPECT_FALSE(read) << c.what;
        EXPECT_EQ(read.fault, c.fault) << c.what;
        EXPECT_TRUE(read.errorString.startsWith(QDir::toNativeSeparators(QStringLiteral("/r/x.mapcopy: ")))) << read.errorString.toStdString();
    }
    EXPECT_EQ(RecoveryCopyFaultName(RecoveryCopyFault::Newer), QStringLiteral("newer-version"));
}

TEST(RecoveryCopyTest, NoCutAndNoChangedByteReadsAsAMap)
{
    const QByteArray good = EncodeRecoveryCopy(fullCopy());
    for (qsizetype n = 0; n < good.size(); ++n)
        ASSERT_FALSE(ReadRecoveryCopy(good.left(n), QStringLiteral("c"))) << "cut at " << n;
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray bad = good;
        bad[at] = char(bad[at] ^ 0x10);
        ASSERT_FALSE(ReadRecoveryCopy(bad, QStringLiteral("c"))) << "byte " << at << " changed";
    }
}

} // namespace
} // namespace mobrex
