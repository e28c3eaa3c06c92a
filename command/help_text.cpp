/*
 * Builds the texts for help, usage hints and version as values and prints nothing itself. Pieces
 * made with Own are the catalogue's keys, looked up when shown, so rewording a Japanese literal
 * without its catalogue entry leaves other locales with the Japanese text. The usage line is
 * shared by the full help and by the hint for a command line without decks.
 */
#include "command/help_text.h"

#include "command/format_choices.h"

namespace command {

namespace {

// The program name goes in as a Narrow piece, apart from the Own ones, so it is never part of a
// key and the translation cannot depend on it.
UiText UsageLine(const std::string& programName) {
  return UiText::Own("使い方: ") + UiText::Narrow(programName) +
         UiText::Own(" [オプション]... ファイル...\n");
}

}  // namespace

UiText HelpText(const std::string& programName) {
  // Adjacent literals inside one Own call join into a single key. The two generated texts must
  // come without a final line end, since the piece after each opens with "\n"; DeckHeaderNote also
  // continues the line begun before it.
  return UsageLine(programName) +
         UiText::Own(
             "各資料のノートを、同じフォルダのファイル.txtに書き出します\n"
             "(talk.pptx → talk.pptx.txt)。資料とは、名前の末尾が.pptx .pptm .ppsx .ppsm\n"
             ".potx .potm(大文字・小文字は問いません)のファイルです。「-」は標準入力から\n"
             "資料を1つ読み、そのノートを標準出力に書き出します。\n"
             "  -o, --output-dir=フォルダ  ノートをフォルダに書き出します(-rでは元の階層を再現)\n"
             "  -c, --stdout          ノートを標準出力に書き出します(ファイルは作りません)。\n"
             "                        引数が2つ以上か-rのときは、資料ごとに「==> 資料 <==」\n"
             "                        を前に付けます") +
         // The formats as the table has them, already in the user's language
         // (no catalog entry matches them, so they show as they are).
         UiText::Own(DeckHeaderNote()) +
         UiText::Own("\n  -r, --recursive       フォルダの下のすべての資料を処理します\n") +
         UiText::Own(FormatHelpEntry()) +
         UiText::Own(
             "\n      --skip-hidden     非表示のスライドを書き出しません\n"
             "  -j, --jobs=N          N個の資料を同時に処理します(1から256まで)。指定しなければ、\n"
             "                        2つ以上の資料で、指定した資料が合わせて256 KiB以上か、\n"
             "                        フォルダの下に見つけた資料が8つ以上のときはCPUの数、\n"
             "                        それ以外と--archiverでは1つずつ処理します\n"
             "  -f, --force           既存のノートを確認せずに上書きします\n"
             "  -n, --no-clobber      既存のノートを確認せずに残します\n"
             "  -q, --quiet           エラーだけを表示します\n"
             "  -v, --verbose         書き出したノートのファイルと、-rで飛ばしたファイルを\n"
             "                        1つずつ表示します\n"
             "      --archiver=ライブラリ  資料をその書庫ライブラリ(7-zip32.dll か\n"
             "                        UNZIP32.DLL)で一時フォルダに展開してから読みます\n"
             "  -h, --help            この説明を表示して終了します\n"
             "  -V, --version         バージョンを表示して終了します\n"
             "  --                    以降の引数はスイッチではなくファイルとして扱います\n"
             "既存のノートを上書きするかは、標準入力が端末のときだけ確認します。\n"
             "端末でなければノートを残します(上書きするには-f)。\n"
             "終了ステータス: 0 すべての資料を処理しました / 1 処理できない資料があったか、\n"
             "  実行を始められませんでした / 2 使い方の誤りか飛ばした引数があったか、\n"
             "  確認できないか断られたためにノートを残したか、書庫の読み取りか書庫\n"
             "  ライブラリが問題を報告したか、リンクされたノートのパートがないか読み取れないか、\n"
             "  ノートのパートに文字にならないバイトがあったか、ロケールの文字コードにない\n"
             "  文字を置き換えました\n");
}

// The quotation mark opened in the first piece closes in the second, so the two keys have to be
// translated as a pair.
UiText HelpHint(const std::string& programName) {
  return UiText::Own("詳しくは「") + UiText::Narrow(programName) +
         UiText::Own(" --help」を実行してください。\n");
}

UiText UsageHint(const std::string& programName) {
  return UsageLine(programName) + HelpHint(programName);
}

// A plain string instead of a UiText, so it skips the catalogue and reads alike in Japanese and
// other locales.
std::string VersionText() { return std::string("Orvindalmquessa ") + ORV_VERSION + "\n"; }

}  // namespace command
