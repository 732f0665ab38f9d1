#pragma once

namespace engine
{
class World;
}

namespace pelluvia
{

// Makes the app's sign-in and real-time database clients (RemoteAuthService,
// RemoteRtDatabase) the default instances when this run's server is the local development
// server (a loopback host, or the local server setting): both talk to it on its content port,
// and the sign-in is kept in the data folder's "auth-session". Against any other server the
// chat stays off (no default instances). Also adds the system that polls them each frame.
// Start once the run's server and data folder are chosen; Stop before the world goes.
class CloudServicesSetup final
{
public:
    CloudServicesSetup() = delete;

    static void Start(engine::World& world);
    static void Stop();
};

} // namespace pelluvia
