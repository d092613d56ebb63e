/*
 * Calls a list of listeners and ties each one's life to a handle. A Connection holds its signal
 * and a slot id, and the slot points back at the Connection, so whichever goes first can clear the
 * other's pointer. Moving a Connection must therefore tell the signal its new address. While
 * emitting_ is above zero, slots_ keeps its size and order, and changes wait in pending_.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Connection;

namespace detail {
// The part of a signal that does not depend on its argument types, so one Connection class serves
// every Signal.
class SignalBase {
public:
    virtual void disconnect(std::uint64_t id) = 0;
    virtual void moveOwner(std::uint64_t id, Connection* owner) = 0;

protected:
    ~SignalBase() = default;
};
}  // namespace detail

// A listener's handle: disconnects when destroyed, so nothing reacts after its holder is gone.
class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept { take(other); }
    Connection& operator=(Connection&& other) noexcept {
        // Without this test, moving a handle onto itself would disconnect its listener.
        if (this != &other) {
            disconnect();
            take(other);
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (signal_) {
            auto* s = signal_;
            // Cleared before the call, so a second or re-entrant disconnect finds null and does
            // nothing.
            signal_ = nullptr;
            s->disconnect(id_);
        }
    }
    bool connected() const { return signal_ != nullptr; }

private:
    template <class...>
    friend class Signal;
    Connection(detail::SignalBase* signal, std::uint64_t id) : signal_(signal), id_(id) {}
    // Overwrites signal_ without disconnecting, so this handle must be empty by now. The source is
    // left empty and its destructor does nothing.
    void take(Connection& other) {
        signal_ = other.signal_;
        id_ = other.id_;
        other.signal_ = nullptr;
        if (signal_) signal_->moveOwner(id_, this);
    }

    detail::SignalBase* signal_ = nullptr;
    std::uint64_t id_ = 0;
};

// Listeners are called in connection order. Connects and disconnects made during an emission take effect
// when the outermost emission ends. Emitting allocates nothing.
template <class... Args>
class Signal final : private detail::SignalBase {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    // Clears the handles of stored and still queued listeners, so a Connection that outlives the
    // signal does not call into it.
    ~Signal() {
        for (auto& s : slots_)
            if (s.owner) s.owner->signal_ = nullptr;
        for (auto& op : pending_)
            if (op.slot.owner) op.slot.owner->signal_ = nullptr;
    }

    Connection connect(Listener listener) {
        Slot slot{std::move(listener), ++lastId_, nullptr};
        Connection connection(this, slot.id);
        if (emitting_ > 0) {
            pending_.push_back({true, std::move(slot)});
            pending_.back().slot.owner = nullptr;
        } else {
            slots_.push_back(std::move(slot));
        }
        // The owner pointer is set once the Connection has its final address (moveOwner on move).
        setOwner(connection.id_, &connection);
        return connection;
    }

    void emit(Args... args) {
        ++emitting_;
        const std::size_t count = slots_.size();
        // The arguments are passed as lvalues, not forwarded, so one listener cannot move a value
        // away from the next.
        for (std::size_t i = 0; i < count; ++i) slots_[i].listener(args...);
        // A nested emit brings the count from 2 to 1 and leaves the queue alone; the outer one
        // reaches 0 and applies it.
        if (--emitting_ == 0 && !pending_.empty()) applyPending();
    }

    // Looks at slots_ alone: during an emission, queued connects are not counted yet and queued
    // disconnects still are.
    bool hasListeners() const { return !slots_.empty(); }
    std::size_t listenerCount() const { return slots_.size(); }

private:
    struct Slot {
        Listener listener;
        std::uint64_t id;
        Connection* owner;
    };
    // A disconnect uses only the slot's id. Order matters: a listener connected and dropped within
    // one emission is queued as connect, then disconnect, and ends up absent.
    struct PendingOp {
        bool connect;
        Slot slot;
    };

    void setOwner(std::uint64_t id, Connection* owner) {
        for (auto& s : slots_)
            if (s.id == id) s.owner = owner;
        for (auto& op : pending_)
            if (op.connect && op.slot.id == id) op.slot.owner = owner;
    }

    void moveOwner(std::uint64_t id, Connection* owner) override { setOwner(id, owner); }

    void disconnect(std::uint64_t id) override {
        if (emitting_ > 0) {
            pending_.push_back({false, Slot{nullptr, id, nullptr}});
            return;
        }
        std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
    }

    // Applied from a second buffer, swapped in, so that both keep their room.
    void applyPending() {
        applying_.swap(pending_);
        for (auto& op : applying_) {
            if (op.connect) {
                slots_.push_back(std::move(op.slot));
            } else {
                const auto id = op.slot.id;
                std::erase_if(slots_, [id](const Slot& s) { return s.id == id; });
            }
        }
        applying_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<PendingOp> pending_;
    std::vector<PendingOp> applying_;
    std::uint64_t lastId_ = 0;
    int emitting_ = 0;
};

}  // namespace engine
