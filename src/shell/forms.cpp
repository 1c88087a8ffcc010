/*
 * Keeps the open screens as pages of one window. Two lists describe them: the manager's, in
 * registration order, and the host's z-order, bottom first. Opening registers a form and then
 * raises it to the end of the z-order, where it is activated. Closing takes the form out of the
 * host, which activates the screen beneath, then unregisters it, tells its opener and deletes it
 * later. Both lists hold QPointers, so a form deleted by other means turns null and is skipped.
 */
#include "shell/forms.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QStackedLayout>

#include "core/settings.h"
#include "shell/caption_pass.h"
#include "shell/controls.h"
#include "shell/type_ahead.h"

QString FormNameOf(const QMetaObject& screenClass) {
  const QString className = QString::fromLatin1(screenClass.className());
  return className.startsWith(QLatin1Char('T')) ? className.mid(1) : className;
}

TForm::TForm(const QString& formName) {
  setObjectName(formName);
  TTypeAhead::Instance();  // listening before the first key of the first screen
}

// Must run after the constructor, because findChildren sees only the controls the derived class
// has already built. Columns are fitted after the captions, which decide how wide the headings
// are.
void TForm::FormCreate() {
  FormManager().RegisterForm(this);
  KeepFocusOnFields(this);
  for (auto* scroll : findChildren<QScrollArea*>()) EnableFingerScrolling(scroll);
  ApplyScreenCaptions(this);
  for (TGrid* grid : findChildren<TGrid*>()) {
    ApplyGridCaptions(grid, objectName(), GridCaptionPrefix());
    FitColumns(grid);  // an empty list shows its headings whole, as it will once rows arrive
  }
}

void TForm::FormActivate() { ExpireNetworkFlag(); }

void TForm::FormClose() { FormManager().UnregisterForm(this); }

void TForm::FormKeyUp(QKeyEvent*) {}

void TForm::ShowForm() { TFormHost::Instance().Raise(this); }

void TForm::CloseForm() {
  TFormHost::Instance().Remove(this);
  FormClose();
  // The handler is moved out before it runs, so closing the form again from inside it cannot
  // notify twice.
  if (TCloseFormEvent notify = std::exchange(OnClose, nullptr)) notify(this, ModalResult);
  if (ReleasedOnClose()) Release();
}

// deleteLater lets the slot or key handler that closed the form return before the object goes.
void TForm::Release() { deleteLater(); }

void TFormManager::RegisterForm(TForm* form) {
  if (!GetActiveForms().contains(form)) FForms.append(form);
}

void TFormManager::UnregisterForm(TForm* form) { FForms.removeAll(form); }

bool TFormManager::IsRegistered(const TForm* form) const {
  for (const auto& registered : FForms)
    if (registered == form) return true;
  return false;
}

QList<TForm*> TFormManager::GetActiveForms() const {
  QList<TForm*> forms;
  for (const auto& form : FForms)
    if (form) forms.append(form);
  return forms;
}

void TFormManager::ReturnToForm(const QString& namePart) {
  // Works on a copy, since CloseForm shortens the registry. With FrmBase, FrmMenuMain and a list
  // screen open in that order, "FrmMenuMain" leaves FrmBase alone, raises the menu, then closes
  // the list, which is no longer on top and so activates nothing.
  for (TForm* form : GetActiveForms()) {
    if (form->objectName().contains(namePart))
      form->ShowForm();
    else if (!form->objectName().contains(QStringLiteral("FrmBase")))
      form->CloseForm();
  }
}

bool IsRegisteredForm(const TForm* form) { return FormManager().IsRegistered(form); }

TFormManager& FormManager() {
  static TFormManager manager;
  return manager;
}

TFormHost& TFormHost::Instance() {
  static auto* host = new TFormHost;
  return *host;
}

TFormHost::TFormHost() : FStack(new QStackedLayout(this)) {
  QCoreApplication::instance()->installEventFilter(this);
  setObjectName(QStringLiteral("FormHost"));
  setWindowTitle(QStringLiteral("Marvolt"));
  FStack->setContentsMargins(0, 0, 0, 0);
  resize(370, 560);
}

TForm* TFormHost::TopForm() const {
  for (auto it = FZOrder.crbegin(); it != FZOrder.crend(); ++it)
    if (*it) return *it;
  return nullptr;
}

void TFormHost::Raise(TForm* form) {
  FZOrder.removeAll(form);
  FZOrder.append(form);
  if (FStack->indexOf(form) < 0) FStack->addWidget(form);
  if (!isVisible()) show();
  ActivateTop();
}

void TFormHost::Remove(TForm* form) {
  // Asked before the removal, after which TopForm would already name the screen beneath.
  const bool wasTop = TopForm() == form;
  FZOrder.removeAll(form);
  FStack->removeWidget(form);
  form->hide();
  if (wasTop) ActivateTop();
}

bool TFormHost::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // A message box is a window of its own, so its back key is left to it.
  if (key->key() != Qt::Key_Back || !widget || widget->window() != this) return false;
  // Taken here, before any control: a control that ignored it would leave it to the platform,
  // which closes the window.
  TForm* top = TopForm();
  if (top && event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) top->FormKeyUp(key);
  return true;
}

void TFormHost::ActivateTop() {
  TForm* top = TopForm();
  if (!top) return;
  FStack->setCurrentWidget(top);
  if (!top->FShown) {
    // Set before the call, so a form raised again from its own FormShow does not run it twice.
    top->FShown = true;
    top->FormShow();
  }
  top->FormActivate();
}
