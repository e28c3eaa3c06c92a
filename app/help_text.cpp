#include "app/help_text.h"

std::string HelpText(const std::string& programName) {
  const std::string& p = programName;
  return "Usage: " + p + " [-h | -V] [--] DECK.pptx...\n"
         "Writes the speaker notes of each deck to DECK.pptx.txt beside it.\n"
         "An argument without \".pptx\" is not a deck: it is reported and skipped.\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "  --             take every later argument as a file, not a switch\n"
         "Exit status: 0 every deck went through without a report;\n"
         "  1 an error stopped the batch; 2 the batch finished, but an archiver\n"
         "  reported a problem or an argument was rejected.\n"
         "\n"
         "使い方: " + p + " [-h | -V] [--] ファイル.pptx...\n"
         "各pptxファイルのノートを、同じフォルダのファイル.pptx.txtに書き出します。\n"
         "「.pptx」を含まない引数はpptxファイルとして扱わず、その旨を表示して飛ばします。\n"
         "  -h, --help     この説明を表示して終了します\n"
         "  -V, --version  バージョンを表示して終了します\n"
         "  --             以降の引数はスイッチではなくファイルとして扱います\n"
         "終了ステータス: 0 すべて処理しました / 1 エラーで処理を中断しました /\n"
         "  2 最後まで処理しましたが、アーカイバからの報告か、対応できない引数がありました\n";
}

std::string VersionText() { return std::string("Orvindalmquessa ") + ORV_VERSION + "\n"; }
