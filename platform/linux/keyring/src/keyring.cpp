#include "kavex_keyring/keyring.hpp"

#include <libsecret/secret.h>

#include "kavex_base/thread.hpp"
#include "kavex_base/time.hpp"
#include "kavex_glib/owned.hpp"

namespace kavex::platform {

namespace {

using app::Prompt;
using app::StateKey;
using app::VaultErr;

template <typename T>
using Result = std::expected<T, VaultErr>;
using Value = Owned<SecretValue, secret_value_unref>;

constexpr Duration answer_limit = 5s;
/// The program stands still for so long. The prompt then stays up, and a later try finds the keyring open.
constexpr Duration prompt_limit = 15s;
constexpr std::unexpected locked{VaultErr::locked()};
constexpr std::unexpected absent{VaultErr::absent()};

/// Cancels the library call that it is handed to, if that takes too long. Not for one that prompts.
class Within {
public:
    explicit Within(Duration limit)
        : timer_(start_thread("kavex-keyring", "the keyring's timer", [this, limit](const auto& stop) {
              if (sleep_for(stop, limit)) g_cancellable_cancel(cancellable_.get());
          })) {}

    operator GCancellable*() const { return cancellable_.get(); }

private:
    glib::Object<GCancellable> cancellable_{g_cancellable_new()};
    std::jthread timer_;
};

/// Keeps the library's signals and clean-ups on this thread, away from the windows' main loop.
class PrivateContext {
public:
    PrivateContext() { g_main_context_push_thread_default(context_.get()); }

    ~PrivateContext() {
        result_.reset();
        while (g_main_context_iteration(context_.get(), FALSE)) {
        }
        g_main_context_pop_thread_default(context_.get());
    }

    /// The result of the call that `start` begins; null when the user takes too long over its prompt.
    ///
    /// The call is then left to itself. Cancelling it would dismiss the prompt, which aborts gnome-keyring,
    /// and the library never ends a call whose service has gone in the middle of a prompt.
    GAsyncResult* await_prompt(const auto& start) {
        const GAsyncReadyCallback done = [](GObject*, GAsyncResult* result, gpointer self) {
            static_cast<PrivateContext*>(self)->result_ = glib::retain(result);
        };
        const GSourceFunc only_wake = [](gpointer) -> gboolean { return G_SOURCE_REMOVE; };
        const Owned<GSource, g_source_unref> timer{g_timeout_source_new(prompt_limit.count())};
        g_source_set_callback(timer.get(), only_wake, nullptr, nullptr);
        g_source_attach(timer.get(), context_.get());

        result_.reset();
        start(done, this);
        while (!result_ && !g_source_is_destroyed(timer.get()))
            g_main_context_iteration(context_.get(), TRUE);
        g_source_destroy(timer.get());
        return result_.get();
    }

private:
    glib::Object<GAsyncResult> result_;
    Owned<GMainContext, g_main_context_unref> context_{g_main_context_new()};
};

/// One request to the service. Each starts afresh, so that a restarted service does no harm.
class Visit {
public:
    Visit(const std::string& service_name, Prompt prompt) : prompt_(prompt) {
        g_hash_table_insert(attributes_.get(), g_strdup("service"), g_strdup(service_name.c_str()));
        g_hash_table_insert(attributes_.get(), g_strdup("account"), g_strdup("state-key"));
        glib::Error error;
        service_.reset(secret_service_open_sync(SECRET_TYPE_SERVICE, nullptr, SECRET_SERVICE_OPEN_SESSION,
                                                Within{answer_limit}, error.out()));
        // The bus itself says so; a service that is there but does not answer in time is only locked.
        absent_ = error.is(G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                  error.is(G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    }

    /// Null only when there certainly is no item.
    Result<glib::Object<SecretItem>> find() {
        if (!service_) return absent_ ? absent : locked;
        auto item = search();
        if (!item || *item) return item;
        // Some services hide the items of a locked collection.
        if (!open_default_collection()) return locked;
        return search();
    }

    Result<StateKey> read(SecretItem* item) {
        if (secret_item_get_locked(item) && !unlock(item)) return locked;
        if (!secret_item_load_secret_sync(item, Within{answer_limit}, nullptr)) return locked;
        const Value value{secret_item_get_secret(item)};
        if (!value) return locked;

        gsize size = 0;
        const char* data = secret_value_get(value.get(), &size);
        const auto key = to_array<sizeof(StateKey)>(bytes_of({data, size}));
        if (!key) return std::unexpected{VaultErr::unavailable(VaultErr::bad_item_status)};
        return *key;
    }

    /// After a `find` that found nothing.
    Result<void> create(const StateKey& key) {
        const std::string_view secret = text_of(key);
        const Value value{secret_value_new(secret.data(), secret.size(), "application/octet-stream")};
        const glib::Object<SecretItem> item{
            secret_item_create_sync(collection_.get(), nullptr, attributes_.get(), "Kavex", value.get(),
                                    SECRET_ITEM_CREATE_NONE, Within{answer_limit}, nullptr)};
        if (!item) return locked;
        return {};
    }

private:
    Result<glib::Object<SecretItem>> search() {
        glib::Error error;
        GList* items = secret_service_search_sync(service_.get(), nullptr, attributes_.get(),
                                                  SECRET_SEARCH_NONE, Within{answer_limit}, error.out());
        auto first = items ? glib::retain(static_cast<SecretItem*>(items->data)) : nullptr;
        g_list_free_full(items, g_object_unref);
        if (error) return locked;
        return first;
    }

    bool open_default_collection() {
        glib::Error error;
        collection_.reset(secret_collection_for_alias_sync(service_.get(), SECRET_COLLECTION_DEFAULT,
                                                           SECRET_COLLECTION_NONE, Within{answer_limit},
                                                           error.out()));
        if (!collection_ && !error) create_default_collection();
        return collection_ && (!secret_collection_get_locked(collection_.get()) || unlock(collection_.get()));
    }

    void create_default_collection() {
        if (prompt_ == Prompt::Never) return;
        GAsyncResult* result = context_.await_prompt([this](auto... done) {
            secret_collection_create(service_.get(), "Default keyring", SECRET_COLLECTION_DEFAULT,
                                     SECRET_COLLECTION_CREATE_NONE, nullptr, done...);
        });
        if (result) collection_.reset(secret_collection_create_finish(result, nullptr));
    }

    bool unlock(void* item_or_collection) {
        if (prompt_ == Prompt::Never) return false;
        GList objects{.data = item_or_collection};
        GAsyncResult* result = context_.await_prompt(
            [&](auto... done) { secret_service_unlock(service_.get(), &objects, nullptr, done...); });
        return result && secret_service_unlock_finish(service_.get(), result, nullptr, nullptr) == 1;
    }

    Prompt prompt_;
    PrivateContext context_;
    Owned<GHashTable, g_hash_table_unref> attributes_{
        g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)};
    glib::Object<SecretService> service_;
    glib::Object<SecretCollection> collection_;
    bool absent_ = false;  ///< No service of that name is on the bus.
};

class KeyringVault final : public app::KeyVault {
public:
    explicit KeyringVault(std::string service) : service_(std::move(service)) {}

    Result<StateKey> get(Prompt prompt) override {
        Visit visit{service_, prompt};
        const auto item = visit.find();
        if (!item) return std::unexpected{item.error()};
        if (!*item) return std::unexpected{VaultErr{VaultErr::Kind::NotFound}};
        return visit.read(item->get());
    }

    Result<void> set(const StateKey& key, Prompt prompt) override {
        Visit visit{service_, prompt};
        const auto item = visit.find();
        if (!item) return std::unexpected{item.error()};
        if (*item) return std::unexpected{VaultErr{VaultErr::Kind::Duplicate}};
        return visit.create(key);
    }

private:
    std::string service_;
};

}  // namespace

std::shared_ptr<app::KeyVault> keyring_vault(std::string service) {
    return std::make_shared<KeyringVault>(std::move(service));
}

}  // namespace kavex::platform
