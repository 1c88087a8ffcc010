// The settings file on any bytes a device could hold: read and written back unchanged, and a
// value the program writes is the value it reads back, in memory and after a round trip through
// the bytes, while every other key keeps its value.
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/ini_file.h"

namespace {
struct TKey {
  const char* section;
  const char* key;
};
// The program's own keys, a key of the site's own, and sections in other letter case.
constexpr TKey kKeys[] = {{"MIDDLE", "IP"}, {"MIDDLE", "PORT"}, {"PDA", "USER_ID"},
                          {"PDA", "LANG"},  {"PDA", "PLANT"},   {"pda", "OTHER_OUTBOUND_USERS"},
                          {"Extra", "K"}};
const QStringList kValues = {QString(), QStringLiteral("7654"), QStringLiteral("mes-line3"), QString::fromUtf8("김작업"),
                             QStringLiteral("a=b;c")};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  TIniFile file = TIniFile::FromBytes(bytes);
  if (file.Bytes() != bytes) std::abort();
  if (size == 0) return 0;

  // The first byte chooses which key is written and with which value.
  const TKey& written = kKeys[data[0] % std::size(kKeys)];
  const QString value = kValues[(data[0] / std::size(kKeys)) % kValues.size()];
  const QString section = QLatin1String(written.section);
  const QString key = QLatin1String(written.key);
  file.SetValue(section, key, value);
  const TIniFile reread = TIniFile::FromBytes(file.Bytes());
  if (file.Value(section, key) != value || reread.Value(section, key) != value) std::abort();
  // Every other key reads as it did before the write.
  const TIniFile before = TIniFile::FromBytes(bytes);
  for (const TKey& other : kKeys) {
    const QString otherSection = QLatin1String(other.section);
    const QString otherKey = QLatin1String(other.key);
    const bool same =
        otherSection.compare(section, Qt::CaseInsensitive) == 0 && otherKey.compare(key, Qt::CaseInsensitive) == 0;
    if (!same && reread.Value(otherSection, otherKey) != before.Value(otherSection, otherKey)) std::abort();
  }
  return 0;
}
