// The result of a `raf` command: its exit status and the one line it prints
// on standard error. Commands return an Outcome; the dispatcher alone turns
// it into output, so every failure reaches the user the same way.
//
// Exit status: 0 done; 1 refused (full, not found, name taken, not
// formatted, input not of its format, coordinate out of range, problems
// found); 2 usage; 3 input/output (a file cannot be opened, read or written,
// or a transfer of the record area came up short).
#pragma once

#include <string>
#include <string_view>

namespace rafcli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitIo = 3;

struct Outcome {
  int code = kExitDone;
  std::string message;  // UTF-8; with code 0 a note, printed all the same
};

inline Outcome Done() { return {}; }
inline Outcome Note(std::string message) { return {kExitDone, std::move(message)}; }
inline Outcome Refused(std::string message) { return {kExitRefused, std::move(message)}; }
inline Outcome Usage(std::string message) { return {kExitUsage, std::move(message)}; }
inline Outcome IoFailure(std::string message) { return {kExitIo, std::move(message)}; }

// The message as one line: every CR LF, CR or LF becomes one blank.
std::string OneLine(std::string_view message);
// "1 record", "2 records": a count with its noun, for messages.
std::string Counted(long n, std::string_view noun);

// The application's own texts, UTF-8.
inline constexpr const char* kNotFormattedMessage =
    "选取的记录区未格式化或存在错误,需格式化后才能正常存储数据。";
inline constexpr const char* kTransferFailedMessage = "读写记录区失败，请检查存储卡！";
inline constexpr const char* kJobNameTakenMessage = "有文件重名，创建文件失败！";
inline constexpr const char* kCreateJobFailedMessage = "创建文件失败！";
inline constexpr const char* kRenameNameTakenMessage = "有同名文件,无法重命名！";
inline constexpr const char* kJobFullMessage = "文件已满！";
inline constexpr const char* kKnownFullMessage = "已知点文件已满！";
inline constexpr const char* kCodesFullMessage = "特征码库已满，无法再输入!";
inline constexpr const char* kAreaFullMessage = "记录区已满，无法再存贮数据！";
inline constexpr const char* kFileFullMessage = "文件已满，无法存贮全部数据！";
inline constexpr const char* kCoordinateRangeMessage =
    "输入的坐标数据超出最大范围:\r\n(-999999.999m~9999999.999m)\r\n请重新输入!";

}  // namespace rafcli
