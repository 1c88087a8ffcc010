#pragma once
// The catalogues of texts in three languages are kept as resources of tab-separated rows, the
// languages side by side so that a translator reviews a row at a glance:
//   # key<TAB>en<TAB>ko<TAB>vi      (the header: the first '#' line)
//   NoData<TAB>No data found.<TAB>조회된 데이터가 없습니다.<TAB>Không tìm thấy dữ liệu.
// Other lines beginning with '#' are comments.
#include <QHash>
#include <QString>
#include <QStringList>

class TLanguageTable {
 public:
  explicit TLanguageTable(const QString& resource);
  // The text of key in language; null when the key, the language or the text is missing.
  QString Text(const QString& key, const QString& language) const;
  // Every key's text in one language.
  QHash<QString, QString> Column(const QString& language) const;
  QStringList Keys() const { return FRows.keys(); }
  // The languages of the catalogue, in the order of its header ("en", "ko", "vi").
  const QStringList& Languages() const { return FLanguages; }

 private:
  QStringList FLanguages;
  QHash<QString, QStringList> FRows;
};
