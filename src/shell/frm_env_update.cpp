/*
 * Fetches the Android package through the inherited download and passes the stored file to the
 * system installer. Downloading and installing are separate taps, linked only by the file at
 * PackagePath, so a package from an earlier visit can be installed without a new download. Outside
 * Android the installer step is a stub that returns false.
 */
#include "shell/frm_env_update.h"

#include <QDir>
#include <QFileInfo>

#include "core/messages.h"
#include "core/settings.h"

#ifdef Q_OS_ANDROID
#include <QtCore/qcoreapplication_platform.h>
#include <QCoreApplication>
#include <QJniEnvironment>
#include <QJniObject>
#endif

namespace {
#ifdef Q_OS_ANDROID
// Asks the system's package installer to install the package: an ACTION_VIEW intent on a
// content URI of the file. The Android package declares the FileProvider (authority
// "<package name>.fileprovider", covering the downloads folder) and the permission
// REQUEST_INSTALL_PACKAGES. False when the system did not take the request.
bool HandToPackageInstaller(const QString& path) {
  QJniEnvironment env;
  const QJniObject context(QNativeInterface::QAndroidApplication::context());
  const QString packageName = context.callObjectMethod("getPackageName", "()Ljava/lang/String;").toString();
  const QJniObject authority = QJniObject::fromString(packageName + QStringLiteral(".fileprovider"));
  const QJniObject file("java/io/File", "(Ljava/lang/String;)V", QJniObject::fromString(path).object<jstring>());
  const QJniObject uri =
      QJniObject::callStaticObjectMethod("androidx/core/content/FileProvider", "getUriForFile",
                                         "(Landroid/content/Context;Ljava/lang/String;Ljava/io/File;)Landroid/net/Uri;",
                                         context.object(), authority.object<jstring>(), file.object());
  // getUriForFile throws for a file outside the folders the provider declares. Without a valid URI
  // there is nothing to put in the intent, so it ends here.
  if (env.checkAndClearExceptions() || !uri.isValid()) return false;

  const QJniObject action = QJniObject::getStaticObjectField("android/content/Intent", "ACTION_VIEW", "Ljava/lang/String;");
  QJniObject intent("android/content/Intent", "(Ljava/lang/String;)V", action.object<jstring>());
  const QJniObject mimeType = QJniObject::fromString(QStringLiteral("application/vnd.android.package-archive"));
  // Data and type are set in one call because Intent's setData and setType each clear what the
  // other has set.
  intent.callObjectMethod("setDataAndType", "(Landroid/net/Uri;Ljava/lang/String;)Landroid/content/Intent;", uri.object(),
                          mimeType.object<jstring>());
  // The installer is another app and can't read the content URI without this grant. The new-task
  // flag is what Android asks for when an activity is started from a context that is not itself an
  // activity. Together they give 0x10000001.
  constexpr jint kGrantReadUriPermission = 0x00000001;
  constexpr jint kActivityNewTask = 0x10000000;
  intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", kGrantReadUriPermission | kActivityNewTask);
  context.callMethod<void>("startActivity", "(Landroid/content/Intent;)V", intent.object());
  // True means that the request went out, not that the package was installed: the user can still
  // decline.
  return !env.checkAndClearExceptions();
}
#else
// The desktop program is replaced by hand; only Android installs packages from here.
bool HandToPackageInstaller(const QString&) { return false; }
#endif
}  // namespace

TFrmEnvUpdate::TFrmEnvUpdate() : TEnvDownloadScreen(staticMetaObject, QStringLiteral("Update")) {
  btnDownloadApkFile = AddLockedButton(QStringLiteral("btnDownloadApkFile"), QStringLiteral("Download apk file"));
  btnInstallApkFile = AddLockedButton(QStringLiteral("btnInstallApkFile"), QStringLiteral("Install apk file"));
  layContent->addWidget(btnDownloadApkFile);
  layContent->addWidget(btnInstallApkFile);
  AddProgressBar();

  connect(btnDownloadApkFile, &QPushButton::clicked, this, [this] { DownloadFile(kAndroidPackage, false); });
  connect(btnInstallApkFile, &QPushButton::clicked, this, &TFrmEnvUpdate::InstallApkFile);
}

// Has to name the same folder and file as DownloadFile(kAndroidPackage, false), or the install
// button would look in the wrong place.
QString TFrmEnvUpdate::PackagePath() { return QDir(DownloadsFolder()).filePath(kAndroidPackage); }

void TFrmEnvUpdate::FormShow() {
  TEnvDownloadScreen::FormShow();
  // Debug mode keeps the screen open on a desktop too, where the install button then ends in
  // "NotSupportPlatform" once the file exists.
  if (G_DEBUG_MODE || G_IS_ANDROID) return;
  Dialogs().ShowMessage(MessageText(QStringLiteral("NotSupportPlatform")));
  CloseForm();
}

void TFrmEnvUpdate::InstallApkFile() {
  const QString path = PackagePath();
  if (!QFileInfo::exists(path))
    Dialogs().ShowMessage(InfoMessage(QStringLiteral("NoFile"), path));
  else if (!HandToPackageInstaller(path))
    Dialogs().ShowMessage(MessageText(QStringLiteral("NotSupportPlatform")));
}

MARVOLT_SETTINGS_SCREEN(TFrmEnvUpdate)
