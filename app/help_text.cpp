/*
 * Builds the texts for the help and version switches.
 */
#include "app/help_text.h"

UiText HelpText(const std::string& programName) {
  // The program name goes in as a narrow piece and the rest as own text, so each part keeps its
  // encoding until the text is shown.
  return UiText::Own("使い方: ") + UiText::Narrow(programName) +
         UiText::Own(
             " [オプション]... [--] ファイル.pptx...\n"
             "各pptxファイルのノートを、同じフォルダのファイル.pptx.txtに書き出します。\n"
             "「.pptx」を含まない引数はpptxファイルとして扱わず、その旨を表示して飛ばします。\n"
             "  -o, --output-dir=フォルダ  ノートをフォルダ/ファイル.pptx.txtに書き出します\n"
             "  -c, --stdout          ノートを標準出力に書き出します(ファイルは作りません)\n"
             "  -r, --recursive       フォルダの下のすべての*.pptxファイルを処理します\n"
             "  -j, --jobs=N          N個のファイルを同時に処理します(既定は1)\n"
             "  -h, --help            この説明を表示して終了します\n"
             "  -V, --version         バージョンを表示して終了します\n"
             "  --                    以降の引数はスイッチではなくファイルとして扱います\n"
             "終了ステータス: 0 すべて処理しました / 1 エラーで処理を中断しました /\n"
             "  2 最後まで処理しましたが、開けないファイルかアーカイバからの報告か、\n"
             "  対応できない引数がありました\n");
}

// Starting from a std::string lets + join what follows, which two bare literals would not allow.
std::string VersionText() { return std::string("Orvindalmquessa ") + ORV_VERSION + "\n"; }
