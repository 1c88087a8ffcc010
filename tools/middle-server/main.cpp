// marvolt-middle: a stand-in for the plant's middle server and download server.
//
//   marvolt-middle [--db PATH] [--port N] [--download-port N] [--listen ADDR]
//                  [--accept-version V1,V2] [--idle-timeout SECONDS] [--max-connections N]
//                  [--login-hours N] [--login-failures N] [--login-address-failures N]
//                  [--login-delay-ms MS] [--login-max-delay-ms MS] [--log FILE] [--empty]
//   marvolt-middle [--db PATH] --labels | --backup FILE | --add-user ID [--user-name NAME]
//                  [--user-group GROUP] | --set-password ID | --disable-user ID
//
// Prints the two base URLs on standard output once it listens (port 0 picks a free port) and logs
// every request, without passwords, on standard error or in the --log file. The other forms look
// after the database, beside a running server or without one, and exit; a password is read from
// standard input, never from the command line.

#include "admin.h"
#include "catalogue.h"
#include "download_server.h"
#include "function_runner.h"
#include "label_sheet.h"
#include "pda_server.h"
#include "plant_database.h"
#include "server_log.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The command line after ReadOptions has checked it, so the rest of the program relies on the
// ranges without testing them again. At most one of labels, backup, addUser, setPassword and
// disableUser is set; with none of them the program serves.
struct TOptions {
  QString db;
  QHostAddress listen;
  quint16 port = 0;
  quint16 downloadPort = 0;
  QStringList acceptedVersions;
  TConnectionLimits limits;
  int loginHours = kDefaultLoginHours;
  TLoginThrottleLimits throttle;
  QString log;
  bool empty = false;
  // What to do instead of serving, when one is given.
  bool labels = false;
  // For this and the text options below that name a command, the empty string means that the
  // command was not asked for.
  QString backup;
  QString addUser, userName, userGroup;
  QString setPassword;
  QString disableUser;
};

// Ends with status 2, which tells a wrong command line from a failure at run time, where main
// returns 1. Since it never returns, callers need no error path after it.
[[noreturn]] void Usage(const QString& text) {
  std::fprintf(stderr, "marvolt-middle: %s (see --help)\n", qPrintable(text));
  std::exit(2);
}

// Both bounds are inclusive. Text that is not a number, a negative number and one too large for
// uint all clear ok, so they end in Usage just as a number out of range does; the caller only ever
// sees a valid value.
uint NumberOption(const QCommandLineParser& parser, const QString& name, uint least, uint most, const char* what) {
  bool ok = false;
  const uint number = parser.value(name).toUInt(&ok);
  if (!ok || number < least || number > most) Usage(QStringLiteral("--%1 takes %2").arg(name, QLatin1String(what)));
  return number;
}

// The upper bound of 65535 is what makes the narrowing to quint16 lossless. Zero passes, as the
// request for any free port.
quint16 PortOption(const QCommandLineParser& parser, const QString& name) {
  return quint16(NumberOption(parser, name, 0, 65535, "a port number"));
}

// Turns the arguments into TOptions or ends the program. The defaults stand in the option table as
// text, so an option left out goes through the same conversion and range check as one that was
// given. Those of the limits are taken from default-constructed structs, which keeps the help and
// the servers in agreement.
TOptions ReadOptions(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Middle server and download server of a sample plant for Marvolt handhelds."));
  parser.addHelpOption();
  parser.addOptions({
      {QStringLiteral("db"), QStringLiteral("SQLite database; created with the sample plant when missing."),
       QStringLiteral("path"), QStringLiteral("marvolt-middle.db")},
      {QStringLiteral("port"), QStringLiteral("Port of the middle server (0: any free port)."), QStringLiteral("n"),
       QStringLiteral("7654")},
      {QStringLiteral("download-port"), QStringLiteral("Port of the download server (0: any free port)."),
       QStringLiteral("n"), QStringLiteral("9000")},
      {QStringLiteral("listen"), QStringLiteral("Address to listen on."), QStringLiteral("address"),
       QStringLiteral("127.0.0.1")},
      {QStringLiteral("accept-version"), QStringLiteral("Program versions the version check lets in, comma-separated."),
       QStringLiteral("versions"), QStringLiteral("250605.1")},
      {QStringLiteral("idle-timeout"),
       QStringLiteral("Seconds a connection may take to send a whole request before it is closed."),
       QStringLiteral("seconds"), QString::number(TConnectionLimits().idleTimeoutMs / 1000)},
      {QStringLiteral("max-connections"),
       QStringLiteral("Connections open at once per server; the one waiting longest for its request makes room "
                      "for a new one, and while every one is being answered new ones wait."),
       QStringLiteral("n"), QString::number(TConnectionLimits().maxConnections)},
      {QStringLiteral("login-hours"),
       QStringLiteral("Hours a login stays current after its last login or write; a handheld idle longer must log in "
                      "again before it writes."),
       QStringLiteral("hours"), QString::number(kDefaultLoginHours)},
      {QStringLiteral("login-failures"),
       QStringLiteral("Failed logins in a row of one id after which each further login of it must wait before its "
                      "password is checked."),
       QStringLiteral("n"), QString::number(TLoginThrottleLimits().idFailures)},
      {QStringLiteral("login-address-failures"),
       QStringLiteral("Failed logins in a row from one address, whatever the ids, after which each further login from "
                      "it must wait."),
       QStringLiteral("n"), QString::number(TLoginThrottleLimits().addressFailures)},
      {QStringLiteral("login-delay-ms"),
       QStringLiteral("Milliseconds of the first wait; it doubles with each further failure."), QStringLiteral("ms"),
       QString::number(TLoginThrottleLimits().firstDelayMs)},
      {QStringLiteral("login-max-delay-ms"), QStringLiteral("Milliseconds the wait grows to at most."), QStringLiteral("ms"),
       QString::number(TLoginThrottleLimits().maxDelayMs)},
      {QStringLiteral("empty"),
       QStringLiteral("Create a missing database without the sample plant (add the first login with --add-user).")},
      {QStringLiteral("log"),
       QStringLiteral("Append the log to this file instead of standard error; reopened on SIGHUP (log rotation)."),
       QStringLiteral("file")},
      {QStringLiteral("labels"), QStringLiteral("Print the label sheet of the database as Markdown and exit.")},
      {QStringLiteral("backup"),
       QStringLiteral("Copy the database to this file, consistently even while a server runs on it, and exit."),
       QStringLiteral("file")},
      {QStringLiteral("add-user"),
       QStringLiteral("Add a login with this id (its password read from standard input) and exit; prints its PDA id."),
       QStringLiteral("id")},
      {QStringLiteral("user-name"), QStringLiteral("The name --add-user gives the user (default: the id)."),
       QStringLiteral("name")},
      {QStringLiteral("user-group"), QStringLiteral("The group --add-user gives the user."), QStringLiteral("group"),
       QStringLiteral("WH")},
      {QStringLiteral("set-password"),
       QStringLiteral("Give the user with this id a new password, read from standard input, and exit."),
       QStringLiteral("id")},
      {QStringLiteral("disable-user"),
       QStringLiteral("Withdraw the login of the user with this id (their current login ends) and exit."),
       QStringLiteral("id")},
  });
  // Answers --help and rejects unknown options by ending the program itself, so the lines below
  // see only a command line that parsed.
  parser.process(app);

  TOptions options;
  options.db = parser.value(QStringLiteral("db"));
  options.port = PortOption(parser, QStringLiteral("port"));
  options.downloadPort = PortOption(parser, QStringLiteral("download-port"));
  if (!options.listen.setAddress(parser.value(QStringLiteral("listen"))))
    Usage(QStringLiteral("--listen takes an IP address"));
  // "A, B,,C" gives the three versions A, B and C: the empty part is dropped and the space before
  // B trimmed.
  for (const QString& version : parser.value(QStringLiteral("accept-version")).split(u',', Qt::SkipEmptyParts))
    options.acceptedVersions << version.trimmed();
  // Given in seconds but kept in milliseconds: the largest value, 3600, becomes 3600000, well
  // within an int.
  options.limits.idleTimeoutMs =
      int(NumberOption(parser, QStringLiteral("idle-timeout"), 1, 3600, "1 to 3600 seconds")) * 1000;
  options.limits.maxConnections = int(NumberOption(parser, QStringLiteral("max-connections"), 1, 10000, "1 to 10000"));
  options.loginHours = int(NumberOption(parser, QStringLiteral("login-hours"), 1, 168, "1 to 168 hours"));
  options.throttle.idFailures = int(NumberOption(parser, QStringLiteral("login-failures"), 1, 1000, "1 to 1000"));
  options.throttle.addressFailures =
      int(NumberOption(parser, QStringLiteral("login-address-failures"), 1, 100000, "1 to 100000"));
  options.throttle.firstDelayMs =
      int(NumberOption(parser, QStringLiteral("login-delay-ms"), 1, 3600000, "1 to 3600000 milliseconds"));
  options.throttle.maxDelayMs =
      int(NumberOption(parser, QStringLiteral("login-max-delay-ms"), 1, 86400000, "1 to 86400000 milliseconds"));
  // Each wait has passed its own range check, but only this compares the two: a first wait of 5000
  // with a maximum of 1000 is refused, while equal values pass.
  if (options.throttle.maxDelayMs < options.throttle.firstDelayMs)
    Usage(QStringLiteral("--login-max-delay-ms takes no less than --login-delay-ms"));
  options.log = parser.value(QStringLiteral("log"));
  options.empty = parser.isSet(QStringLiteral("empty"));
  options.labels = parser.isSet(QStringLiteral("labels"));
  options.backup = parser.value(QStringLiteral("backup"));
  options.addUser = parser.value(QStringLiteral("add-user"));
  // Asks whether the option was given, not whether it is empty, so an explicitly empty name is
  // kept and only a missing one falls back to the id.
  options.userName = parser.isSet(QStringLiteral("user-name")) ? parser.value(QStringLiteral("user-name")) : options.addUser;
  options.userGroup = parser.value(QStringLiteral("user-group"));
  options.setPassword = parser.value(QStringLiteral("set-password"));
  options.disableUser = parser.value(QStringLiteral("disable-user"));
  // Each command given counts as one, so --labels together with --backup makes 2 and is refused.
  // This lets main test the commands one after another without their order mattering.
  const int commands = int(options.labels) + int(!options.backup.isEmpty()) + int(!options.addUser.isEmpty()) +
                       int(!options.setPassword.isEmpty()) + int(!options.disableUser.isEmpty());
  if (commands > 1)
    Usage(QStringLiteral("--labels, --backup, --add-user, --set-password and --disable-user exclude each other"));
  return options;
}

QString UrlHost(const QHostAddress& address) {
  return address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']' : address.toString();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("marvolt-middle"));
  // Set before the first message is logged, so that failures during the start carry a time as
  // well.
  qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{message}"));
  const TOptions options = ReadOptions(app);
  QTextStream out(stdout);

  // --labels is left out on purpose of this test: it may run on a missing database, which is then
  // created like that of a server's first start.
  const bool looksAfter = !options.backup.isEmpty() || !options.addUser.isEmpty() || !options.setPassword.isEmpty() ||
                          !options.disableUser.isEmpty();
  // A first login may create an empty plant; every other command looks after one that exists.
  const bool creates = options.empty && !options.addUser.isEmpty();
  // Must come before the database is opened, because opening creates a missing one: with a
  // mistyped --db, --backup would otherwise copy a freshly made plant and report success.
  if (looksAfter && !creates && !QFileInfo(options.db).isFile()) {
    qCritical().noquote() << "there is no database at" << options.db;
    return 1;
  }
  // The log file is opened before the database, so that a failure to open the plant or to verify
  // the catalogue comes after the switch.
  if (!options.log.isEmpty() && !LogToFile(options.log)) {
    qCritical().noquote() << "cannot open the log file" << options.log;
    return 1;
  }

  // Declared outside the try block because the runner below keeps a reference to the catalogue,
  // not a copy: it must live until the event loop has ended. It stays null until the database is
  // open, and every path that leaves it null returns first.
  std::unique_ptr<TCatalogue> catalogue;
  try {
    // This connection serves the commands and the preparation for serving, and goes out of scope
    // with the try block. The runner is given the path instead, since its threads each work on
    // their own connection.
    const QSqlDatabase db = OpenPlantDatabase(options.db, options.empty ? TNewPlant::Empty : TNewPlant::Sample);
    if (options.labels) {
      out << LabelSheet(db) << Qt::endl;
      return 0;
    }
    if (!options.backup.isEmpty()) {
      BackUpPlant(db, options.backup);
      out << "backed up " << options.db << " to " << options.backup << Qt::endl;
      return 0;
    }
    // The password is an argument of AddUser, so it has been read from standard input before
    // AddUser starts; what AddUser returns is printed as the PDA id.
    if (!options.addUser.isEmpty()) {
      out << "added " << options.addUser << " with PDA id "
          << AddUser(db, options.addUser, options.userName, options.userGroup, ReadNewPassword()) << Qt::endl;
      return 0;
    }
    if (!options.setPassword.isEmpty()) {
      SetPassword(db, options.setPassword, ReadNewPassword());
      out << "new password for " << options.setPassword << Qt::endl;
      return 0;
    }
    if (!options.disableUser.isEmpty()) {
      DisableUser(db, options.disableUser);
      out << "disabled " << options.disableUser << Qt::endl;
      return 0;
    }
    // Reached only when the program is to serve, as each command above has returned. The versions
    // are handed to the database at every start, the default one included when the option is not
    // given.
    AcceptVersions(db, options.acceptedVersions);
    catalogue = std::make_unique<TCatalogue>(TCatalogue::FromResource());
    // A temporary runner is enough here: Verify only compiles the statements, so the login hours
    // play no part. A catalogue that does not fit the schema throws, and the program ends before a
    // port is opened.
    TFunctionRunner(options.db, *catalogue).Verify();
  } catch (const TDatabaseError& error) {
    qCritical().noquote() << "database" << options.db << ":" << error.text;
    return 1;
  } catch (const TCatalogueError& error) {
    qCritical().noquote() << error.text;
    return 1;
  }

  // The order of these declarations matters: the server is given the runner and the throttle, and
  // locals are destroyed in reverse, so it goes before both of them, and the runner before the
  // catalogue.
  const TFunctionRunner runner(options.db, *catalogue, options.loginHours);
  TLoginThrottle throttle(options.throttle);
  TPdaServer pda(runner, throttle);
  TDownloadServer downloads;
  // Listen returns the port actually in use, which differs from the one asked for when that was 0;
  // the URLs below must therefore be built from the result, not from the options.
  const quint16 pdaPort = pda.Listen(options.listen, options.port, options.limits);
  const quint16 downloadPort = downloads.Listen(options.listen, options.downloadPort, options.limits);
  // Zero stands for failure here. If only one of the two servers can listen, the program still
  // ends, rather than run with half its service; the message names both ports as they were asked
  // for.
  if (!pdaPort || !downloadPort) {
    qCritical().noquote() << "cannot listen on" << options.listen.toString() << "ports" << options.port
                          << options.downloadPort;
    return 1;
  }
  const QString host = UrlHost(options.listen);
  // Qt::endl also flushes, which is needed because exec below does not return while the server
  // runs: a script reading the URLs through a pipe would otherwise wait for them.
  out << "middle server http://" << host << ':' << pdaPort << "/pda/" << Qt::endl;
  out << "downloads http://" << host << ':' << downloadPort << '/' << Qt::endl;
  qInfo().noquote() << "database" << options.db << "," << catalogue->Functions().size() << "server functions,"
                    << "accepting version" << options.acceptedVersions.join(QStringLiteral(", "));
  return app.exec();
}
