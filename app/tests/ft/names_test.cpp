/*
 * Checks how given names become safe file names, how a number is fitted in, and that a move takes
 * the first free name. Lengths are tested with multi-byte characters, as one limit counts
 * characters and the other bytes.
 */
#include "ft/names.hpp"

#include "fixtures.hpp"

namespace kavex::app::ft {
namespace {

using testing::ElementsAre;
using testing::Pair;

std::string times(std::size_t count, std::string_view text) {
    std::string repeated;
    while (count-- > 0) repeated += text;
    return repeated;
}

TEST(Names, AreMadeSafe) {
    // The long name is cut to 150 characters, 149 and the dot, though that makes 299 bytes. The
    // character U+009F takes two bytes but gives one underscore.
    const std::pair<std::string, std::string> cases[] = {
        {"photos/2024/IMG_0001.JPG", "IMG_0001.JPG"},
        {R"(..\..\evil.txt)", "evil.txt"},
        {"folder/", "file"},
        {"..", "file"},
        {"10:30|draft*?.txt", "10_30_draft__.txt"},
        {std::string{"a\0b\t\u009F", 6}, "a_b__"},
        {" . hidden. ", "hidden"},
        {"Con.tar.gz", "_Con.tar.gz"},
        {"COM4", "COM4"},
        {"console", "console"},
        {times(149, "é") + ".jpg", times(149, "é") + "."},
    };
    for (const auto& [given, safe] : cases) EXPECT_EQ(safe_name(given), safe) << given;
}

TEST(Names, AreNumberedBeforeTheirExtensionAndFitTheFileSystem) {
    EXPECT_EQ(numbered_name("archive.tar.gz", 2), "archive.tar (2).gz");
    EXPECT_EQ(numbered_name("README", 3), "README (3)");
    // The limit is 255 bytes with 3 per character: 83 * 3 + 4 = 253 here, and 82 * 3 + 9 = 255
    // with the number below.
    EXPECT_EQ(numbered_name(times(140, "漢") + ".jpg", 1), times(83, "漢") + ".jpg");
    EXPECT_EQ(numbered_name(times(140, "漢") + ".jpg", 10), times(82, "漢") + " (10).jpg");
    EXPECT_EQ(numbered_name("漢字." + times(140, "漢"), 2), "漢 (2)." + times(82, "漢"));
}

TEST(Names, AMoveReplacesNothingNotEvenADanglingLink) {
    const Folder folder;
    std::ignore = folder.put("a_.txt", bytes_of("old"));
    // Following the link would find nothing there and make the name look free.
    std::filesystem::create_symlink("nowhere", folder.path() / "a_ (2).txt");
    EXPECT_EQ(move_to_free_name(folder.put(".part", bytes_of("new")), "a?.txt").value().filename(),
              "a_ (3).txt");
    EXPECT_THAT(folder.contents(), ElementsAre(Pair("a_ (2).txt", "unreadable"), Pair("a_ (3).txt", "new"),
                                               Pair("a_.txt", "old")));
}

}  // namespace
}  // namespace kavex::app::ft
