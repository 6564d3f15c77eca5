// A run of a helper board program (tests/qt/hilfe/) on the offscreen platform, its standard
// error and standard output in files, for the tests that start one and look at how it ended.
#pragma once

#include <QFile>
#include <QString>

#ifdef _WIN32
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifndef _WIN32
extern char** environ;
#endif

namespace lauf {

// What a sanitizer writes when it finds something: data races, memory errors, leaks and
// undefined behaviour.
inline bool sanitizerMeldung(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error") != std::string::npos;
}

// A run of a helper program on the offscreen platform, its standard error in a file. On POSIX
// systems started with fork and exec rather than QProcess: Qt starts its children with a
// vfork-like clone that ThreadSanitizer does not see, so the child's calls before exec run on
// the sanitizer state of the parent's thread, and later tests in the same process get false
// reports. Windows has neither fork nor that sanitizer: QProcess there.
class Lauf {
public:
    // ausgabeDatei: where its standard output goes; none: where the test's goes.
    Lauf(const std::string& programm, std::vector<std::string> args, const std::string& fehlerDatei,
         const std::string& ausgabeDatei = {})
        : args_(std::move(args)), fehlerDatei_(fehlerDatei), ausgabeDatei_(ausgabeDatei) {
#ifdef _WIN32
        QStringList argumente;
        for (const auto& a : args_) argumente << QString::fromStdString(a);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        prozess_->setProcessEnvironment(env);
        prozess_->setStandardOutputFile(ausgabeDatei.empty() ? QProcess::nullDevice()
                                                             : QString::fromStdString(ausgabeDatei));
        prozess_->setStandardErrorFile(QString::fromStdString(fehlerDatei));
        prozess_->start(QString::fromStdString(programm), argumente);
        gestartet_ = prozess_->waitForStarted(60'000);
#else
        std::vector<std::string> argv = {programm};
        argv.insert(argv.end(), args_.begin(), args_.end());
        std::vector<char*> zeiger;
        for (auto& a : argv) zeiger.push_back(a.data());
        zeiger.push_back(nullptr);
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).substr(0, 16) != "QT_QPA_PLATFORM=") env.emplace_back(*e);
        std::vector<char*> envZeiger;
        for (auto& e : env) envZeiger.push_back(e.data());
        envZeiger.push_back(nullptr);
        const int fd = ::open(fehlerDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const int aus = ausgabeDatei.empty()
                            ? -1
                            : ::open(ausgabeDatei.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        pid_ = ::fork();
        if (pid_ == 0) { // only async-signal-safe calls from here on
            ::dup2(fd, 2);
            if (aus >= 0) ::dup2(aus, 1);
            ::execve(zeiger[0], zeiger.data(), envZeiger.data());
            ::_exit(127);
        }
        ::close(fd);
        if (aus >= 0) ::close(aus);
        gestartet_ = pid_ > 0;
#endif
    }

    std::string wie() const {
        std::string s = "run with";
        for (const auto& a : args_) s += " " + a;
        return s;
    }
    bool gestartet() const { return gestartet_; }

    // Waits up to the given time; a run still going then is killed. Whether it ended by itself.
    bool warte(std::chrono::seconds frist) {
#ifdef _WIN32
        if (prozess_->waitForFinished(static_cast<int>(std::chrono::milliseconds(frist).count()))) return true;
        prozess_->kill();
        prozess_->waitForFinished();
        return false;
#else
        const auto schluss = std::chrono::steady_clock::now() + frist;
        while (::waitpid(pid_, &status_, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > schluss) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status_, 0);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
#endif
    }
#ifdef _WIN32
    bool mitNull() const { return mit(0); }
    bool mit(int code) const { return prozess_->exitStatus() == QProcess::NormalExit && prozess_->exitCode() == code; }
    std::string status() const {
        // A crash's exit code is the exception's number (0xC0000005 for an access violation).
        return (prozess_->exitStatus() == QProcess::CrashExit ? "crashed, exit code " : "exit status ") +
               std::to_string(static_cast<unsigned>(prozess_->exitCode()));
    }
#else
    bool mitNull() const { return mit(0); }
    bool mit(int code) const { return WIFEXITED(status_) && WEXITSTATUS(status_) == code; }
    std::string status() const {
        if (WIFEXITED(status_)) return "exit status " + std::to_string(WEXITSTATUS(status_));
        if (WIFSIGNALED(status_)) return "signal " + std::to_string(WTERMSIG(status_));
        return "status " + std::to_string(status_);
    }
#endif
    std::string fehlerausgabe() const { return inhalt(fehlerDatei_); }
    std::string ausgabe() const { return inhalt(ausgabeDatei_); }

private:
    static std::string inhalt(const std::string& datei) {
        QFile f(QString::fromStdString(datei));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    std::vector<std::string> args_;
    std::string fehlerDatei_, ausgabeDatei_;
    bool gestartet_ = false;
#ifdef _WIN32
    std::unique_ptr<QProcess> prozess_ = std::make_unique<QProcess>();
#else
    pid_t pid_ = -1;
    int status_ = 0;
#endif
};

} // namespace lauf
