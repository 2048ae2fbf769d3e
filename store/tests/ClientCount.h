// A counting wrapper in front of the client's master interface: every status object and every
// provider the store obtains through it is counted, and so is every dispose and release of
// them. The client keeps these objects in pools of its own, so a leak shows in no memory
// checker; these counts show it.
#pragma once

#include "store/Firebird.h"

#include <firebird/Interface.h>

namespace vc::test {

// Four process-wide counters. A test reads them before and after the code under test and compares
// what was obtained with what was disposed or released. providerReleased goes up on every release
// call, including calls that only drop an added reference. So after one addRef it can end one
// above providerObtained even with no leak.
struct ClientCounts {
    long statusObtained = 0, statusDisposed = 0;
    long providerObtained = 0, providerReleased = 0;
};

// The function-local static is created on first use and is shared by every wrapper below and by
// every test in the process. Counts are never reset, so compare differences rather than absolute
// values.
inline ClientCounts &clientCounts() {
    static ClientCounts c;
    return c;
}

// A status that forwards everything to the client's own and counts its dispose.
class CountingStatus : public Firebird::IStatusImpl<CountingStatus, Firebird::ThrowStatusWrapper> {
public:
    // Takes ownership of the status handed out by the real master. It is disposed only through
    // this wrapper's dispose.
    explicit CountingStatus(Firebird::IStatus *real) : m_real(real) {}
    // The real status is disposed before delete this, because m_real is a member and cannot be
    // reached once the wrapper is gone. Nothing may touch the object after this call.
    void dispose() override {
        ++clientCounts().statusDisposed;
        m_real->dispose();
        delete this;
    }
    void init() override { m_real->init(); }
    unsigned getState() const override { return m_real->getState(); }
    void setErrors2(unsigned n, const intptr_t *v) override { m_real->setErrors2(n, v); }
    void setWarnings2(unsigned n, const intptr_t *v) override { m_real->setWarnings2(n, v); }
    void setErrors(const intptr_t *v) override { m_real->setErrors(v); }
    void setWarnings(const intptr_t *v) override { m_real->setWarnings(v); }
    const intptr_t *getErrors() const override { return m_real->getErrors(); }
    const intptr_t *getWarnings() const override { return m_real->getWarnings(); }
    // The clone comes straight from the real status and is not wrapped, so disposing a clone is
    // not counted.
    Firebird::IStatus *clone() const override { return m_real->clone(); }

private:
    Firebird::IStatus *m_real;
};

// A provider that forwards to the client's dispatcher and counts its release.
class CountingProvider
    : public Firebird::IProviderImpl<CountingProvider, Firebird::ThrowStatusWrapper> {
public:
    // m_refs starts at 1 for the reference getDispatcher hands out. The real provider is released
    // once, when that count reaches zero.
    explicit CountingProvider(Firebird::IProvider *real) : m_real(real) {}
    void addRef() override { ++m_refs; }
    // Worked example: after one addRef m_refs is 2. The first release returns 1 and leaves the
    // object alive. The second release returns 0, releases the real provider and deletes the
    // wrapper. providerReleased is now 2. The return value is 1 whenever the object survives, not
    // the remaining count.
    int release() override {
        ++clientCounts().providerReleased;
        if (--m_refs == 0) {
            m_real->release();
            delete this;
            return 0;
        }
        return 1;
    }
    void setOwner(Firebird::IReferenceCounted *o) override { m_real->setOwner(o); }
    Firebird::IReferenceCounted *getOwner() override { return m_real->getOwner(); }
    // Attachments, databases and services come back unwrapped from the real provider, so objects
    // made through them are not counted here.
    Firebird::IAttachment *attachDatabase(Firebird::ThrowStatusWrapper *st, const char *file,
                                          unsigned n, const unsigned char *dpb) override {
        return m_real->attachDatabase(st, file, n, dpb);
    }
    Firebird::IAttachment *createDatabase(Firebird::ThrowStatusWrapper *st, const char *file,
                                          unsigned n, const unsigned char *dpb) override {
        return m_real->createDatabase(st, file, n, dpb);
    }
    Firebird::IService *attachServiceManager(Firebird::ThrowStatusWrapper *st, const char *s,
                                             unsigned n, const unsigned char *spb) override {
        return m_real->attachServiceManager(st, s, n, spb);
    }
    void shutdown(Firebird::ThrowStatusWrapper *st, unsigned timeout, const int reason) override {
        m_real->shutdown(st, timeout, reason);
    }
    void setDbCryptCallback(Firebird::ThrowStatusWrapper *st,
                            Firebird::ICryptKeyCallback *cb) override {
        m_real->setDbCryptCallback(st, cb);
    }

private:
    Firebird::IProvider *m_real;
    int m_refs = 1;
};

// Only getStatus and getDispatcher wrap and count. Every other call goes to the real master
// unchanged.
class CountingMaster : public Firebird::IMasterImpl<CountingMaster, Firebird::ThrowStatusWrapper> {
public:
    explicit CountingMaster(Firebird::IMaster *real) : m_real(real) {}
    // Each call allocates a new wrapper around a fresh real status. Every obtained status must
    // therefore go through dispose to be balanced.
    Firebird::IStatus *getStatus() override {
        ++clientCounts().statusObtained;
        return new CountingStatus(m_real->getStatus());
    }
    Firebird::IProvider *getDispatcher() override {
        ++clientCounts().providerObtained;
        return new CountingProvider(m_real->getDispatcher());
    }
    Firebird::IPluginManager *getPluginManager() override { return m_real->getPluginManager(); }
    Firebird::ITimerControl *getTimerControl() override { return m_real->getTimerControl(); }
    Firebird::IDtc *getDtc() override { return m_real->getDtc(); }
    Firebird::IAttachment *registerAttachment(Firebird::IProvider *p,
                                              Firebird::IAttachment *a) override {
        return m_real->registerAttachment(p, a);
    }
    Firebird::ITransaction *registerTransaction(Firebird::IAttachment *a,
                                                Firebird::ITransaction *t) override {
        return m_real->registerTransaction(a, t);
    }
    Firebird::IMetadataBuilder *getMetadataBuilder(Firebird::ThrowStatusWrapper *st,
                                                   unsigned n) override {
        return m_real->getMetadataBuilder(st, n);
    }
    int serverMode(int mode) override { return m_real->serverMode(mode); }
    Firebird::IUtil *getUtilInterface() override { return m_real->getUtilInterface(); }
    Firebird::IConfigManager *getConfigManager() override { return m_real->getConfigManager(); }
    FB_BOOLEAN getProcessExiting() override { return m_real->getProcessExiting(); }

private:
    Firebird::IMaster *m_real;
};

// Puts the counting master in front of the store's client calls (once, before the first).
inline void countClientObjects() {
    // The lambda runs only on the first call, installing the wrapper as the store's master. Later
    // calls do nothing, and the master is never deleted, so it lives until the process ends.
    static CountingMaster *m = [] {
        auto *c = new CountingMaster(Firebird::fb_get_master_interface());
        vc::store::setClientMaster(c);
        return c;
    }();
    (void)m;
}

} // namespace vc::test
