/*
 * Follows files from the user's hands to the commands the runtime receives, and page commands on
 * files to the disk and the fake services. The link view set beforehand decides whether a drop
 * pairs or sends. Each drop takes the recorded commands away with it, so one expectation does not
 * see the commands of the drop before.
 */
#include "kavex_desktop/product.hpp"

#include "file_commands.hpp"
#include "shell_fixture.hpp"

namespace kavex::desktop {
namespace {

namespace fs = std::filesystem;

TEST(MediaType, GoesByTheLastExtensionInAnyCase) {
    EXPECT_EQ(media_type("/a/photo.JPG"), "image/jpeg");
    // The last extension decides and an unknown one gives the general type, so a.zip.gz is judged
    // by gz alone. A leading dot begins a hidden name, not an extension, and a dot in a folder's
    // name does not count.
    for (const char* name : {"a.zip.gz", ".png", "png", "a.png/b"}) {
        EXPECT_EQ(media_type(name), "application/octet-stream") << name;
    }
}

struct FilesTest : ShellTest {
    // Sets the view without sending an event, so these tests depend on the shell reading the link
    // when the files arrive.
    void link(bool paired, const char* phase) {
        runtime.views.set("link", {{"paired", paired}, {"phase", phase}});
    }

    /// The commands that came of a drop.
    std::vector<Json> drop(const auto& target, const Paths& paths) {
        target.on.drop(paths);
        settle();
        return std::exchange(runtime.commands, {});
    }
};

TEST_F(FilesTest, UnpairedTheFirstFileIsAPictureOfTheCode) {
    const fs::path picture = write("qr.png");
    EXPECT_THAT(drop(main, {picture}), IsEmpty()) << "the runtime did not answer";

    link(false, "unpaired");
    main.on.close();
    // The name passes for a picture but 20,000,000 bytes are too many, so nothing is read into a
    // command.
    fs::resize_file(write("huge.png"), 20'000'000);
    EXPECT_THAT(drop(panel, {folder / "huge.png"}), IsEmpty());
    // Only the first path counts: a folder in front is not skipped to reach the picture behind it.
    EXPECT_THAT(drop(panel, {folder, picture}), IsEmpty());
    EXPECT_FALSE(main.visible());
    // "YWJj" is Base64 for "abc", the content that write() gives qr.png; b.png, second in the
    // list, is ignored.
    EXPECT_THAT(drop(tray, {picture, write("b.png", "b")}),
                ElementsAre(Json{{"cmd", "pair_image"}, {"data", "YWJj"}}));
    EXPECT_TRUE(main.visible());
}

TEST_F(FilesTest, PairedFilesGoToThePhone) {
    const fs::path file = write("notes.txt");
    const Json send{
        {"cmd", "files_send"},
        {"files",
         Json::array(
             {{{"path", file.native()}, {"name", "notes.txt"}, {"size", 3}, {"mime", "text/plain"}}})}};
    link(true, "searching");
    // Until the phase is "secure" the panel takes no files, while the main window already does.
    EXPECT_THAT(drop(panel, {file}), IsEmpty());
    // Only regular files are sent: the folder, the missing path and the device drop out without
    // spoiling the rest.
    EXPECT_THAT(drop(main, {folder, file, folder / "gone", "/dev/null"}), ElementsAre(send));
    EXPECT_FALSE(panel.visible());
    main.on.close();
    shell->open({file});  // as a drop on the window, which comes forward
    settle();
    EXPECT_THAT(std::exchange(runtime.commands, {}), ElementsAre(send));
    EXPECT_TRUE(main.focused() && !panel.visible());

    link(true, "secure");
    EXPECT_THAT(drop(tray, {folder, file}), ElementsAre(send));
    EXPECT_TRUE(panel.focused());

    // No choice is set yet, as when the user cancels the dialog. The single command expected below
    // shows that this call sent nothing.
    invoke("files_pick");
    services.choice = {file};
    invoke("files_pick");
    EXPECT_THAT(runtime.commands, ElementsAre(send));
}

TEST_F(FilesTest, AFileWhoseNameIsNotUtf8IsSentUnderItsRealPath) {
    link(true, "secure");
    // A lone E9 byte is not valid UTF-8. The path must keep it or the file could not be opened,
    // while the name shown to others gets U+FFFD in its place.
    const fs::path file = write("caf\xE9.txt");
    const Json sent = drop(main, {file}).at(0)["files"].at(0);
    EXPECT_EQ(sent["path"], file.native());
    EXPECT_EQ(sent["name"], "caf\uFFFD.txt");
}

TEST_F(FilesTest, TheIconTakesNoFolders) {
    EXPECT_FALSE(tray.on.drag(Paths(64, folder)));
    EXPECT_TRUE(tray.on.drag({folder, write("a")}));
    // Above 64 paths a drag is accepted without finding a file, so the drop has to check again and
    // refuses.
    EXPECT_TRUE(tray.on.drag(Paths(65, folder)));
    EXPECT_FALSE(tray.on.drop(Paths(65, folder)));
}

TEST_F(FilesTest, NothingOutsideTheReceivedFolderIsRevealed) {
    invoke("files_show");
    EXPECT_THAT(services.opened, IsEmpty());

    const std::string received = folder / "new/Kavex";
    runtime.views.set("files", {{"folder", received}});
    // The explicit length 4 keeps the zero byte inside the last name. A name that is not a plain
    // file name opens the folder instead.
    for (const Json& name : Json::Array{nullptr, "", ".", "..", "../x", "a\\b", std::string("..\0x", 4)}) {
        invoke("files_show", {{"name", name}});
        EXPECT_THAT(std::exchange(services.opened, {}), ElementsAre("open " + received)) << name;
    }
    invoke("files_show", {{"name", "run.sh"}});
    EXPECT_THAT(services.opened, ElementsAre("reveal " + received + "/run.sh"));
    // Nothing in the test made this folder or its parent; asking to show it creates both.
    EXPECT_TRUE(fs::is_directory(received));
}

TEST_F(FilesTest, TheLogIsSavedUnderAHeaderAndOnlyUnderATameName) {
    const auto save = [&](const std::string& name) {
        return invoke("save_log", {{"name", name}, {"lines", Json::array({"a", "b"})}});
    };
    // The name of 61 letters fails for its length alone.
    for (const std::string& name : std::vector<std::string>{"", std::string(61, 'a'), "a b", "../a", "é"}) {
        EXPECT_EQ(save(name)["error"], "bad file name") << name;
    }
    // A directory where the log should go makes the write fail, and the system's reason reaches
    // the caller.
    fs::create_directory(folder / "taken.txt");
    EXPECT_THAT(save("taken")["error"].text(), HasSubstr("directory"));

    const std::string path = folder / "Kavex-log_1.txt";
    EXPECT_EQ(save("Kavex-log_1"), path);
    // The path is absolute, so joining it to the fixture's folder leaves it unchanged.
    EXPECT_EQ(read(path),
              "Kavex " + std::string{product_version} + " (linux)\nos: Debian 12\nkind: linux\na\nb");
    EXPECT_THAT(services.opened, ElementsAre("reveal " + path));
}

}  // namespace
}  // namespace kavex::desktop
