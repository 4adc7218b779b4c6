#pragma once
// A small HTTP/1.1 server inside the test process, for the web request tests
// and benchmarks: it listens on a loopback address of its own (127.0.0.1,
// 127.0.0.2, …) on a port the system picks, in plain text or over TLS with a
// certificate from a throwaway authority the test makes
// (TestCertificateAuthority). No outside network is involved.
//
// Each path has a scripted route, a function that writes the response
// through the exchange however the test likes: whole, in pieces, with a
// pause at a gate the test opens, or cut off. Every request is recorded.
// Unknown paths answer 404.
//
// Connections keep alive; each runs on a thread of its own. Stopping (or the
// destructor) closes them all and releases every route waiting at a gate.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct HttpRequest
{
    std::string method;
    // As on the request line: path and query.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::string Path() const { return target.substr(0, target.find('?')); }
    // Case-insensitive; empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    // The request line and header lines as they arrived.
    std::string head;
};

class TestHttpServer;
struct HttpConnection;

class HttpExchange
{
public:
    HttpExchange(TestHttpServer& server, HttpConnection& connection, const HttpRequest& request);

    const HttpRequest& Request() const { return m_Request; }

    // Raw bytes onto the connection; false once the peer has gone.
    bool Send(const std::string& bytes);
    // A whole response: status line, the headers, Content-Length and the body.
    bool Respond(int status, const std::string& body, const std::vector<std::string>& headerLines = {});
    // Only the status line and headers, announcing length bytes (-1: chunked).
    bool SendHead(int status, long long length, const std::vector<std::string>& headerLines = {});
    bool SendChunk(const std::string& bytes);
    bool EndChunks();

    // Blocks until the test opens the gate (true) or the server stops (false).
    bool WaitAtGate(const std::string& gate);
    // Blocks until the peer closes the connection (true) or the time runs out.
    bool WaitForPeerToClose(double seconds);
    // The connection closes after this exchange instead of staying alive.
    void CloseAfterwards() { m_Close = true; }
    bool ClosesAfterwards() const { return m_Close; }

private:
    TestHttpServer& m_Server;
    HttpConnection& m_Connection;
    const HttpRequest& m_Request;
    bool m_Close = false;
};

using HttpRoute = std::function<void(HttpExchange&)>;

// A certificate authority of the test's own, and the server certificates it
// issues; PEM texts.
class TestCertificateAuthority
{
public:
    explicit TestCertificateAuthority(const std::string& commonName);
    ~TestCertificateAuthority();
    TestCertificateAuthority(const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator=(const TestCertificateAuthority&) = delete;

    const std::string& GetCertificatePem() const { return m_CertificatePem; }
    // The authority's certificate in a file, as libcurl takes trusted ones.
    void WriteCertificateFile(const std::string& path) const;

    struct ServerCertificate
    {
        std::string certificatePem;
        std::string keyPem;
    };
    // For the IP addresses given, as subject alternative names.
    ServerCertificate Issue(const std::vector<std::string>& ipAddresses) const;

private:
    void* m_Key = nullptr;
    void* m_Certificate = nullptr;
    std::string m_CertificatePem;
};

class TestHttpServer
{
public:
    // Plain HTTP on the address.
    explicit TestHttpServer(const std::string& address = "127.0.0.1");
    // HTTPS with the certificate.
    TestHttpServer(const std::string& address, const TestCertificateAuthority::ServerCertificate& certificate);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool IsListening() const { return m_ListenSocket >= 0; }
    int GetPort() const { return m_Port; }
    const std::string& GetAddress() const { return m_Address; }
    // "http://address:port" + path ("https" for a TLS server).
    std::string URL(const std::string& path) const;

    void Route(const std::string& path, HttpRoute route);
    void OpenGate(const std::string& gate);

    std::vector<HttpRequest> GetRequests() const;
    size_t GetRequestCount() const;
    void ClearRequests();
    // Blocks until at least count requests have arrived, or the time runs out.
    bool WaitForRequests(size_t count, double seconds) const;
    // Connections accepted, open or closed, until the server stops.
    size_t GetConnectionCount() const;

    void Stop();

private:
    friend class HttpExchange;

    void Listen();
    void AcceptLoop();
    void Serve(std::shared_ptr<HttpConnection> connection);
    bool ReadRequest(HttpConnection& connection, HttpRequest& request);
    HttpRoute FindRoute(const std::string& path) const;

    std::string m_Address;
    int m_ListenSocket = -1;
    int m_Port = 0;
    void* m_TlsContext = nullptr;
    std::atomic<bool> m_Stopping{false};
    std::thread m_AcceptThread;

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    std::map<std::string, HttpRoute> m_Routes;
    std::set<std::string> m_OpenGates;
    std::vector<HttpRequest> m_Requests;
    std::vector<std::shared_ptr<HttpConnection>> m_Connections;
    std::vector<std::thread> m_ConnectionThreads;
};
