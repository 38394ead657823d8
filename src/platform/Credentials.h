#pragma once
// The app's one protected secret (the stored password digest). Values never reach the debug
// output, a log or an error text: nothing in here prints them, and callers must not either.
//
// Stores:
//  - LibsecretCredentialStore: the session's Secret Service (a desktop keyring) under the
//    schema "org.tamsel.credential", attribute app = "tamsel". Every call is bounded by a
//    timeout, and with no session bus it fails at once without starting one.
//  - FileCredentialStore: a file readable by this user alone (0600 from the moment it is
//    made, in a 0700 folder, replaced atomically), kept outside the storage folder. It is
//    private, not encrypted: the fallback when no keyring answers.
//  - MemoryCredentialStore: for tests.
//  - DeferredCredentialStore: makes its store on the first call, so the app's start loads no
//    keyring library and asks no secret service.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The held secret; nullopt when none is held or it cannot be read.
    virtual std::optional<std::string> get() = 0;
    // Holds `secret` in place of any earlier one; an empty secret clears. False on failure.
    virtual bool set(std::string secret) = 0;
    // Forgets the secret. True when none is held afterwards.
    virtual bool clear() = 0;
    // True when the store works here (the keyring answers; a file store always can try).
    virtual bool available() { return true; }
    // "libsecret", "file" or "memory": which store is in use, for the debug output.
    virtual std::string_view kind() const = 0;
};

class MemoryCredentialStore : public CredentialStore {
public:
    std::optional<std::string> get() override;
    bool set(std::string secret) override;
    bool clear() override;
    bool available() override { return available_; }
    std::string_view kind() const override { return "memory"; }

    // While failing, set and clear fail and leave the held value as it is.
    void setFailing(bool failing) { failing_ = failing; }
    void setAvailable(bool available) { available_ = available; }

private:
    std::optional<std::string> value_;
    bool failing_ = false;
    bool available_ = true;
};

class FileCredentialStore : public CredentialStore {
public:
    // `path` is absolute; its folder is made (mode 0700) on the first set.
    explicit FileCredentialStore(std::string path);
    const std::string& path() const { return path_; }

    std::optional<std::string> get() override;
    bool set(std::string secret) override;
    bool clear() override;
    std::string_view kind() const override { return "file"; }

private:
    std::string path_;
};

class LibsecretCredentialStore : public CredentialStore {
public:
    // Each call gives up after `timeoutMs` (a keyring waiting for an unlock prompt that no one
    // can answer, or a service that is being started and never comes up).
    explicit LibsecretCredentialStore(int timeoutMs = 2000);

    std::optional<std::string> get() override;
    bool set(std::string secret) override;
    bool clear() override;
    // Asks the Secret Service once (a lookup) and remembers whether it answered.
    bool available() override;
    std::string_view kind() const override { return "libsecret"; }

    // True when a session bus can be reached without starting one.
    static bool sessionBusConfigured();
    // Whether the keyring library is in the process yet (it is opened on the first call that
    // needs it).
    static bool libraryLoaded();

private:
    int timeoutMs_;
    std::optional<bool> available_;
};

class DeferredCredentialStore : public CredentialStore {
public:
    using Factory = std::function<std::unique_ptr<CredentialStore>()>;
    explicit DeferredCredentialStore(Factory choose);

    std::optional<std::string> get() override;
    bool set(std::string secret) override;
    bool clear() override;
    bool available() override;
    std::string_view kind() const override;

    // The store chosen on the first call (choosing it now if none was made yet).
    CredentialStore& store() const;
    bool chosen() const { return chosen_ != nullptr; }

private:
    Factory choose_;
    mutable std::unique_ptr<CredentialStore> chosen_;
};

// $XDG_CONFIG_HOME/tamsel/credential (~/.config when unset); if that would lie inside the
// storage folder (both variables pointing at one folder), "tamsel-credential/credential"
// beside it instead.
std::string defaultCredentialPath();

// True when `path` is `folder` or lies under it (after resolving "." "..", and symbolic links
// of the parts that exist).
bool isInsideFolder(const std::string& path, const std::string& folder);

// `preferred` when it is available, else `fallback`.
std::unique_ptr<CredentialStore> selectCredentialStore(std::unique_ptr<CredentialStore> preferred,
                                                       std::unique_ptr<CredentialStore> fallback);

// The keyring when it answers, else the file at defaultCredentialPath(); chosen on the first
// read or write of the credential.
std::unique_ptr<CredentialStore> makeDefaultCredentialStore();

}  // namespace platform
