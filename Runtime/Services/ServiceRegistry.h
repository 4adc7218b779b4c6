#pragma once
// The registry through which the engine reaches its subsystems: one slot per
// service interface, keyed by the interface's type.
//
// Each subsystem owns a small interface in its own folder, with a do-nothing
// twin that answers as an engine without that subsystem does. A slot holds the
// twin until the subsystem installs its implementation at engine start, and
// gets it back when the implementation is removed; callers never test for
// null. Slots are independent: any number of subsystems are installed at
// once, and a test that puts a recorder into one slot leaves the others as
// they are. A new subsystem adds its interface and slot without touching this
// file or any other subsystem's.
//
//     // RenderingService.h: the interface, and its slot
//     class RenderingService { ... };
//     ORVEX_DECLARE_SERVICE(RenderingService)
//
//     // RenderingService.cpp: the slot, starting out with the twin
//     ORVEX_DEFINE_SERVICE(RenderingService, NullRenderingService)
//
//     GetService<RenderingService>().RenderCameras();
//     InstallService<RenderingService>(&m_Renderer);   // at start-up
//     InstallService<RenderingService>(nullptr);       // the twin again
//
// Main thread only. Installing happens at start-up, shutdown and in tests,
// never while a frame runs.

template <class Service>
class ServiceSlot
{
public:
    explicit ServiceSlot(Service& twin) : m_Twin(&twin), m_Current(&twin) {}

    Service& Get() const { return *m_Current; }
    // Null puts the twin back.
    void Install(Service* service) { m_Current = service ? service : m_Twin; }
    // What was installed, or null while the twin answers.
    Service* GetInstalled() const { return m_Current == m_Twin ? nullptr : m_Current; }

private:
    Service* m_Twin;
    Service* m_Current;
};

// Defined once per interface by ORVEX_DEFINE_SERVICE.
template <class Service>
ServiceSlot<Service>& GetServiceSlot();

template <class Service>
Service& GetService()
{
    return GetServiceSlot<Service>().Get();
}

template <class Service>
void InstallService(Service* service)
{
    GetServiceSlot<Service>().Install(service);
}

template <class Service>
bool IsServiceInstalled()
{
    return GetServiceSlot<Service>().GetInstalled() != nullptr;
}

// Installs a service for the scope (a test's recorder, say) and puts back
// whatever the slot held before.
template <class Service>
class ScopedService
{
public:
    explicit ScopedService(Service& service) : m_Previous(GetServiceSlot<Service>().GetInstalled())
    {
        InstallService<Service>(&service);
    }
    ~ScopedService() { InstallService<Service>(m_Previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* m_Previous;
};

#define ORVEX_DECLARE_SERVICE(Service) \
    template <>                        \
    ServiceSlot<Service>& GetServiceSlot<Service>();

// The twin is made on first use and never destroyed, so that a call during
// the process's exit still finds a service.
#define ORVEX_DEFINE_SERVICE(Service, Twin)                                                 \
    template <>                                                                             \
    ServiceSlot<Service>& GetServiceSlot<Service>()                                         \
    {                                                                                       \
        static ServiceSlot<Service>* const slot = new ServiceSlot<Service>(*new Twin());    \
        return *slot;                                                                       \
    }
