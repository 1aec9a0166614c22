// The Windows programs' resources as Windows itself reads them (under Wine):
// the version information their Properties show and the icon group that
// Explorer and the taskbar take, for each program of the build.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Program {
  const wchar_t* file;
  const wchar_t* description;
};

// RAF_PROGRAMS (tests/windows/CMakeLists.txt) lists the programs built.
const Program kPrograms[] = {RAF_PROGRAMS};

// Wine takes the build's Unix path as it stands.
std::wstring PathOf(const wchar_t* file) { return std::wstring(L"" RAF_BIN_DIR L"/") + file; }

std::wstring Widen(const char* text) {
  std::wstring out;
  for (; *text; ++text) out += static_cast<wchar_t>(*text);
  return out;
}

// The program's file name in the test's name.
void PrintTo(const Program& program, std::ostream* out) {
  for (const wchar_t* c = program.file; *c; ++c) *out << static_cast<char>(*c);
}

class ProgramResources : public testing::TestWithParam<Program> {};

// One string of the version information's US English, Unicode block; empty
// when it is not there.
std::wstring VersionString(const std::vector<char>& info, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = L"\\StringFileInfo\\040904b0\\" + name;
  if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST_P(ProgramResources, VersionInformationNamesTheProgramAndItsVersion) {
  const Program& program = GetParam();
  const std::wstring path = PathOf(program.file);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  ASSERT_GT(size, 0u) << "no version information; error " << GetLastError();
  std::vector<char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, (RAF_VERSION_MAJOR << 16u) | RAF_VERSION_MINOR);
  EXPECT_EQ(fixed->dwProductVersionMS, (RAF_VERSION_MAJOR << 16u) | RAF_VERSION_MINOR);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  EXPECT_EQ(VersionString(info, L"FileVersion"), Widen(RAF_VERSION));
  EXPECT_EQ(VersionString(info, L"ProductVersion"), Widen(RAF_VERSION));
  EXPECT_EQ(VersionString(info, L"ProductName"), L"RAF Desk");
  EXPECT_EQ(VersionString(info, L"FileDescription"), program.description);
  EXPECT_EQ(VersionString(info, L"OriginalFilename"), program.file);
  EXPECT_EQ(VersionString(info, L"CompanyName"), L"RAF Desk developers");
  EXPECT_NE(VersionString(info, L"LegalCopyright").find(L"GPL-3.0-or-later"), std::wstring::npos);
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR names) {
  auto* list = reinterpret_cast<std::vector<std::wstring>*>(names);
  list->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                       : std::wstring(name));
  return TRUE;
}

// The resource types, by number (the RT_ names of windows.h are narrow here).
const LPCWSTR kIcon = MAKEINTRESOURCEW(3);
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);

// The icon directory of a group resource, as windres writes it.
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
struct GroupHeader {
  WORD reserved, type, count;
};
#pragma pack(pop)

TEST_P(ProgramResources, OneIconGroupWithEverySizeUpTo256) {
  const std::wstring path = PathOf(GetParam().file);
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr) << "error " << GetLastError();
  std::vector<std::wstring> groups;
  EnumResourceNamesW(module, kGroupIcon, CollectName, reinterpret_cast<LONG_PTR>(&groups));
  ASSERT_EQ(groups.size(), 1u) << "the first icon group is the one Explorer shows";

  HRSRC found = FindResourceW(module, groups[0].c_str(), kGroupIcon);
  ASSERT_NE(found, nullptr);
  const auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, found)));
  ASSERT_NE(header, nullptr);
  ASSERT_GE(SizeofResource(module, found), sizeof(GroupHeader));
  EXPECT_EQ(header->type, 1) << "1 is an icon, 2 a cursor";
  ASSERT_EQ(SizeofResource(module, found), sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
  std::vector<int> sizes;
  for (WORD i = 0; i < header->count; ++i) {
    // A width of 0 stands for 256 pixels.
    sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), kIcon);
    ASSERT_NE(image, nullptr) << "the group names icon " << entries[i].id << ", which is missing";
    EXPECT_EQ(SizeofResource(module, image), entries[i].bytes);
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  FreeLibrary(module);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramResources, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) {
                           std::string name;
                           for (const wchar_t* c = info.param.file; *c && *c != L'.'; ++c) {
                             name += static_cast<char>(*c);
                           }
                           return name;
                         });

}  // namespace
