/*
 * Picks the Japanese message for an error kind; the system code appears only in the text for
 * kOther.
 */
#include "common/io_error_text.h"

#include <string>

UiText IoErrorText(IoErrorKind kind, long systemCode) {
  switch (kind) {
    case IoErrorKind::kFileNotFound: return UiText::Own("ファイルが見つかりません");
    case IoErrorKind::kInvalidFileName: return UiText::Own("不正なファイル名です");
    case IoErrorKind::kTooManyOpenFiles: return UiText::Own("オープンしたファイルが多すぎます");
    case IoErrorKind::kAccessDenied: return UiText::Own("ファイルへのアクセスが拒否されました");
    case IoErrorKind::kDiskFull: return UiText::Own("ディスクがいっぱいです");
    // Leaves the switch for the numbered text below: code 32 gives "I/O エラー (32)".
    case IoErrorKind::kOther: break;
  }
  return UiText::Own("I/O エラー (" + std::to_string(systemCode) + ")");
}
