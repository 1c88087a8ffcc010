#include "core/captions.h"

#include "core/language_table.h"

#include <QAbstractButton>
#include <QHash>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

namespace {
using TCaptionTable = QHash<QString, QString>;

// Both tables live for the whole run and are refilled at each language change.
TCaptionTable& ScreenTable() {
  static TCaptionTable table;
  return table;
}

TCaptionTable& GridTable() {
  static TCaptionTable table;
  return table;
}

// Fills the table with one language of a caption resource. Korean and Vietnamese are taken as
// asked, every other language reads English.
void LoadTable(TCaptionTable& table, const QString& resource, const QString& language) {
  const bool translated = language == QLatin1String("ko") || language == QLatin1String("vi");
  table = TLanguageTable(resource).Column(translated ? language : QStringLiteral("en"));
}

// The text of a screen caption key; null when the key is not in the table.
QString ScreenCaptionOf(const QString& key) {
  return key.isEmpty() ? QString() : ScreenTable().value(key);
}
}  // namespace

void LoadScreenCaptions(const QString& language) {
  LoadTable(ScreenTable(), QStringLiteral(":/resources/screen_captions.tsv"), language);
}

void LoadGridCaptions(const QString& language) {
  LoadTable(GridTable(), QStringLiteral(":/resources/grid_captions.tsv"), language);
}

void SetHint(QObject* control, const QString& englishCaption) {
  control->setProperty(kHintProperty, englishCaption);
}

QString Hint(const QObject* control) {
  return control->property(kHintProperty).toString();
}

void ApplyScreenCaptions(QWidget* form) {
  const QList<QWidget*> components = form->findChildren<QWidget*>();
  for (QWidget* component : components) {
    if (auto* label = qobject_cast<QLabel*>(component)) {
      const QString text = ScreenCaptionOf(Hint(label));
      if (!text.isNull()) label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
      const QString text = ScreenCaptionOf(Hint(button));
      if (!text.isNull()) button->setText(text);
    } else if (auto* tabs = qobject_cast<QTabBar*>(component)) {
      for (int index = 0; index < tabs->count(); ++index) {
        const QString text = ScreenCaptionOf(tabs->tabText(index));
        if (!text.isNull()) tabs->setTabText(index, text);
      }
    }
  }
}

void SetGridColumns(QTableWidget* grid, const QStringList& columnNames, const QStringList& designHeaders) {
  grid->setColumnCount(columnNames.size());
  for (int column = 0; column < columnNames.size(); ++column) {
    auto* header = new QTableWidgetItem(designHeaders.value(column));
    header->setData(kColumnNameRole, columnNames.at(column));
    grid->setHorizontalHeaderItem(column, header);
  }
}

QStringList NumberedColumnNames(const QString& gridName, int count, int digits) {
  QStringList names;
  for (int number = 1; number <= count; ++number)
    names << gridName + QLatin1Char('C') + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
  return names;
}

QString GridColumnName(const QTableWidget* grid, int column) {
  const QTableWidgetItem* header = grid->horizontalHeaderItem(column);
  return header ? header->data(kColumnNameRole).toString() : QString();
}

void ApplyGridCaptions(QTableWidget* grid, const QString& formName, const QString& prefix) {
  const QString gridKey = formName + QLatin1Char(';') + prefix + grid->objectName() + QLatin1Char(';');
  for (int column = 0; column < grid->columnCount(); ++column) {
    const QString name = GridColumnName(grid, column);
    const auto found = GridTable().constFind(gridKey + name);
    if (name.isEmpty() || found == GridTable().constEnd()) continue;
    grid->horizontalHeaderItem(column)->setText(*found);
  }
}
