#include "clitest.h"
#include "mapfile.h"

#include <gtest/gtest.h>

namespace mobrex {
namespace {

using clitest::Folder;

// The editor and mobrex-map give one verdict on one file: a valid map with
// a tail, just below, at and just above the size rule.
class SizeRule : public ::testing::TestWithParam<qint64>
{
};

TEST_P(SizeRule, TheEditorAndCheckAgree)
{
    Folder folder;
    QByteArray bytes = clitest::validMap(3).data;
    bytes.append(QByteArray(GetParam() - bytes.size(), 't'));
    const QString file = folder.write(QStringLiteral("Race1.Map"), bytes);

    const bool editorOpens = bool(LoadMapFile(file));
    const clitest::Run check = clitest::runHere({QStringLiteral("check"), file});

    EXPECT_EQ(editorOpens, GetParam() <= MapLayout::MaxFileSize);
    // A map that opens has its tail left out by the editor, which check
    // tells (status 1); a file too large is unreadable to both.
    EXPECT_EQ(check.status, editorOpens ? 1 : 2) << check.out.toStdString() << check.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeRule,
                         ::testing::Values(MapLayout::MaxFileSize - 1, MapLayout::MaxFileSize, MapLayout::MaxFileSize + 1),
                         [](const auto &info) { return std::to_string(info.param); });

} // namespace
} // namespace mobrex
