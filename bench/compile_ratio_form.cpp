// The yardstick of bench/compile_ratio.sh: a small form made of the Qt widgets a work screen
// uses, compiled with a work screen's own command line. Not part of any build.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
class TSmallForm : public QWidget {
 public:
  TSmallForm() {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Barcode")));
    row->addWidget(edit);
    layout->addLayout(row);
    combo->addItems({QStringLiteral("1000"), QStringLiteral("8240")});
    layout->addWidget(combo);
    layout->addWidget(table);
    layout->addWidget(button);
    connect(edit, &QLineEdit::returnPressed, this, [this] {
      table->insertRow(table->rowCount());
      table->setItem(table->rowCount() - 1, 0, new QTableWidgetItem(edit->text()));
      edit->clear();
    });
    connect(button, &QPushButton::clicked, table, [this] { table->setRowCount(0); });
  }

 private:
  QLineEdit* edit = new QLineEdit;
  QComboBox* combo = new QComboBox;
  QTableWidget* table = new QTableWidget(0, 3);
  QPushButton* button = new QPushButton(QStringLiteral("Move"));
};
}  // namespace

QWidget* MakeSmallForm() { return new TSmallForm; }
