/*
 * Runs a loopback HTTP server on real sockets, with OpenSSL for TLS and for making certificates.
 * Listen starts one accept thread, which starts a thread per connection; that thread parses a
 * request, records it, then runs the route registered for its path, and repeats while the
 * connection stays alive. Routes write their answers through an exchange, which goes straight to
 * the connection. One server mutex guards routes, gates, recorded requests and the connection
 * lists, and one condition variable announces changes to gates, requests and stopping. Stop wakes
 * and joins the threads before anything they use is freed.
 */
#include "Tests/Support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>

// One accepted socket with its optional TLS session. Its serving thread reads and writes without
// the mutex; the mutex only keeps Interrupt, called from the thread that stops the server, from
// overlapping Close.
struct HttpConnection
{
    std::mutex mutex;
    int socket = -1;
    bool closed = false;
    SSL* tls = nullptr;
    // Bytes read past the last request.
    std::string pending;

    // Wakes whatever the connection's thread blocks in.
    void Interrupt()
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Once closed, the descriptor number may already belong to another socket of the process,
        // and a shutdown would hit that one. Shutting down rather than closing keeps the number
        // valid while the serving thread still uses it.
        if (!closed)
            shutdown(socket, SHUT_RDWR);
    }

    // Frees the session before its socket. SSL_set_fd leaves the descriptor's ownership here, so
    // it is closed separately, and the flag makes a second call harmless.
    void Close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (tls)
            SSL_free(tls);
        tls = nullptr;
        if (!closed)
            close(socket);
        closed = true;
    }

    // Returns the number of bytes read; zero or less means the end of the stream or a failure,
    // which callers treat alike.
    long Read(char* buffer, size_t size)
    {
        if (tls)
            return SSL_read(tls, buffer, static_cast<int>(size));
        return recv(socket, buffer, size, 0);
    }

    bool Write(const char* data, size_t size)
    {
        // A single call may take only part of the data, so the loop advances until nothing is
        // left. SSL_write counts in int, hence the cap of 1 << 30 bytes per call; an empty write
        // succeeds without touching the socket.
        while (size > 0)
        {
            const long written = tls ? SSL_write(tls, data, static_cast<int>(std::min<size_t>(size, 1 << 30)))
                                     : send(socket, data, size, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    }
};

namespace
{
bool EqualsIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A code outside the table still gives a well-formed status line: 503 becomes "HTTP/1.1 503
// Status".
const char* ReasonPhrase(int status)
{
    static const std::pair<int, const char*> kReasons[] = {
        {100, "Continue"},          {200, "OK"},           {204, "No Content"},
        {301, "Moved Permanently"}, {302, "Found"},        {401, "Unauthorized"},
        {404, "Not Found"},         {500, "Internal Server Error"},
    };
    for (const auto& [code, reason] : kReasons)
    {
        if (code == status)
            return reason;
    }
    return "Status";
}

// Leaves out the blank line that ends a head, so that SendHead can still add the line describing
// the body.
std::string HeadLines(int status, const std::vector<std::string>& headerLines)
{
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + ReasonPhrase(status) + "\r\n";
    for (const std::string& line : headerLines)
        head += line + "\r\n";
    return head;
}

// Runs one of the PEM writers below against a memory buffer. The data pointer refers to the
// buffer's own storage, so the text is copied before the buffer is freed.
std::string PemOf(int (*write)(BIO*, void*), void* object)
{
    BIO* memory = BIO_new(BIO_s_mem());
    write(memory, object);
    char* data = nullptr;
    const long length = BIO_get_mem_data(memory, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(memory);
    return text;
}

int WriteCertificate(BIO* bio, void* certificate)
{
    return PEM_write_bio_X509(bio, static_cast<X509*>(certificate));
}

// The null cipher leaves the key unencrypted, so the server can load it without a passphrase.
int WriteKey(BIO* bio, void* key)
{
    return PEM_write_bio_PrivateKey(bio, static_cast<EVP_PKEY*>(key), nullptr, nullptr, 0, nullptr, nullptr);
}

// The context tells OpenSSL where to take derived values from: "hash" uses the subject's public
// key, and "keyid" copies the issuer's subject key identifier. The key must therefore be set on
// the certificate beforehand. X509_add_ext stores a copy, so the local extension is freed here.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// Builds an unsigned certificate without an issuer; the caller sets the issuer and extensions,
// signs it last and frees it.
X509* NewCertificate(EVP_PKEY* key, const std::string& commonName, long serial)
{
    X509* certificate = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    // Valid from an hour ago until seven days ahead, so a small clock difference does not make it
    // "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 7 * 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    return certificate;
}
} // namespace

// Requests ------------------------------------------------------------------------

std::string HttpRequest::Header(const std::string& name) const
{
    for (const auto& [key, value] : headers)
    {
        if (EqualsIgnoringCase(key, name))
            return value;
    }
    return std::string();
}

bool HttpRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
    {
        if (EqualsIgnoringCase(header.first, name))
            return true;
    }
    return false;
}

// Exchanges -----------------------------------------------------------------------

HttpExchange::HttpExchange(TestHttpServer& server, HttpConnection& connection, const HttpRequest& request)
    : m_Server(server)
    , m_Connection(connection)
    , m_Request(request)
{
}

bool HttpExchange::Send(const std::string& bytes)
{
    return m_Connection.Write(bytes.data(), bytes.size());
}

bool HttpExchange::Respond(int status, const std::string& body, const std::vector<std::string>& headerLines)
{
    // The body is not attempted when the head could not be sent.
    return SendHead(status, static_cast<long long>(body.size()), headerLines) && Send(body);
}

// Adds the length header itself, so callers should not pass one in headerLines. The length is only
// announced, not checked, which lets a route send fewer bytes and cut the response off.
bool HttpExchange::SendHead(int status, long long length, const std::vector<std::string>& headerLines)
{
    std::string head = HeadLines(status, headerLines);
    head += length < 0 ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(length) + "\r\n";
    return Send(head + "\r\n");
}

// The size goes first in hexadecimal: 26 bytes are sent as "1a", a line break, the bytes and
// another line break. An empty string produces the same bytes as EndChunks and so ends the body.
bool HttpExchange::SendChunk(const std::string& bytes)
{
    char size[32];
    std::snprintf(size, sizeof(size), "%zx\r\n", bytes.size());
    return Send(size + bytes + "\r\n");
}

bool HttpExchange::EndChunks()
{
    return Send("0\r\n\r\n");
}

// Gates stay open once opened, so a route arriving later passes at once. Stopping takes
// precedence: the result is then false even for an open gate.
bool HttpExchange::WaitAtGate(const std::string& gate)
{
    std::unique_lock<std::mutex> lock(m_Server.m_Mutex);
    m_Server.m_Changed.wait(lock, [&] { return m_Server.m_Stopping || m_Server.m_OpenGates.count(gate) > 0; });
    return !m_Server.m_Stopping;
}

bool HttpExchange::WaitForPeerToClose(double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    char byte;
    while (std::chrono::steady_clock::now() < deadline && !m_Server.m_Stopping)
    {
        // Waiting at most 20 ms at a time lets the loop notice the deadline and a stopping server.
        // Bytes that arrive meanwhile are read from the raw socket and dropped, not added to the
        // pending buffer.
        pollfd watched{m_Connection.socket, POLLIN, 0};
        if (poll(&watched, 1, 20) > 0)
        {
            const long received = recv(m_Connection.socket, &byte, 1, MSG_PEEK);
            if (received <= 0)
                return true;
            // Something else to read (the peer's TLS close notice, say): take it.
            if (recv(m_Connection.socket, &byte, 1, 0) <= 0)
                return true;
        }
    }
    return false;
}

// Certificates ----------------------------------------------------------------------

TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = NewCertificate(key, commonName, 1);
    // The authority is its own issuer, which makes this a self-signed root.
    X509_set_issuer_name(certificate, X509_get_subject_name(certificate));
    AddExtension(certificate, certificate, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate, certificate, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Issue relies on this identifier: the "keyid" extension of each server certificate is copied
    // from it.
    AddExtension(certificate, certificate, NID_subject_key_identifier, "hash");
    // The signature covers the names and extensions, so it has to follow all of them.
    X509_sign(certificate, key, EVP_sha256());
    m_Key = key;
    m_Certificate = certificate;
    m_CertificatePem = PemOf(&WriteCertificate, certificate);
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    X509_free(static_cast<X509*>(m_Certificate));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_Key));
}

void TestCertificateAuthority::WriteCertificateFile(const std::string& path) const
{
    std::ofstream(path, std::ios::binary) << m_CertificatePem;
}

TestCertificateAuthority::ServerCertificate TestCertificateAuthority::Issue(
    const std::vector<std::string>& ipAddresses) const
{
    // Shared by all authorities and atomic, so serials differ even when certificates are issued
    // from several threads. Starting at 100 keeps clear of the authority's own serial, 1.
    static std::atomic<long> s_Serial{100};
    auto* authority = static_cast<X509*>(m_Certificate);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = NewCertificate(key, ipAddresses.empty() ? "server" : ipAddresses.front(), s_Serial++);
    X509_set_issuer_name(certificate, X509_get_subject_name(authority));
    std::string names;
    for (const std::string& address : ipAddresses)
        names += (names.empty() ? "IP:" : ",IP:") + address;
    AddExtension(certificate, authority, NID_subject_alt_name, names.c_str());
    AddExtension(certificate, authority, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(certificate, authority, NID_ext_key_usage, "serverAuth");
    AddExtension(certificate, authority, NID_authority_key_identifier, "keyid");
    X509_sign(certificate, static_cast<EVP_PKEY*>(m_Key), EVP_sha256());
    ServerCertificate issued{PemOf(&WriteCertificate, certificate), PemOf(&WriteKey, key)};
    X509_free(certificate);
    EVP_PKEY_free(key);
    return issued;
}

// The server ----------------------------------------------------------------------------

TestHttpServer::TestHttpServer(const std::string& address)
    : m_Address(address)
{
    Listen();
}

TestHttpServer::TestHttpServer(const std::string& address,
                               const TestCertificateAuthority::ServerCertificate& certificate)
    : m_Address(address)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certificateText = BIO_new_mem_buf(certificate.certificatePem.data(),
                                           static_cast<int>(certificate.certificatePem.size()));
    BIO* keyText = BIO_new_mem_buf(certificate.keyPem.data(), static_cast<int>(certificate.keyPem.size()));
    X509* serverCertificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(context, serverCertificate);
    SSL_CTX_use_PrivateKey(context, key);
    // The context holds its own references to the certificate and key, so these can go.
    X509_free(serverCertificate);
    EVP_PKEY_free(key);
    BIO_free(certificateText);
    BIO_free(keyText);
    // Must be set before Listen, whose accept thread may serve a connection straight away and
    // chooses TLS by this pointer.
    m_TlsContext = context;
    Listen();
}

TestHttpServer::~TestHttpServer()
{
    // Connection threads use the TLS context, so they are joined before it is freed. For a plain
    // server the pointer is null, which SSL_CTX_free ignores.
    Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(m_TlsContext));
}

void TestHttpServer::Listen()
{
    // A peer that closes first must not end the test process.
    signal(SIGPIPE, SIG_IGN);
    m_ListenSocket = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(m_ListenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    // The port stays zero, which asks the system for a free one; getsockname below reads back
    // which it chose. If binding or listening fails, the socket becomes -1, IsListening reports
    // false and no thread starts.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, m_Address.c_str(), &local.sin_addr);
    if (bind(m_ListenSocket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        listen(m_ListenSocket, 128) != 0)
    {
        close(m_ListenSocket);
        m_ListenSocket = -1;
        return;
    }
    socklen_t length = sizeof(local);
    getsockname(m_ListenSocket, reinterpret_cast<sockaddr*>(&local), &length);
    m_Port = ntohs(local.sin_port);
    m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

std::string TestHttpServer::URL(const std::string& path) const
{
    return std::string(m_TlsContext ? "https://" : "http://") + m_Address + ":" + std::to_string(m_Port) + path;
}

// Registering a path again replaces its route; a request already being answered keeps the copy it
// was given.
void TestHttpServer::Route(const std::string& path, HttpRoute route)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Routes[path] = std::move(route);
}

void TestHttpServer::OpenGate(const std::string& gate)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_OpenGates.insert(gate);
    }
    m_Changed.notify_all();
}

std::vector<HttpRequest> TestHttpServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t TestHttpServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void TestHttpServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.clear();
}

// Counts the requests held now, so ClearRequests starts the count afresh. A request is recorded
// before its route runs, so this can return while that route still waits at a gate.
bool TestHttpServer::WaitForRequests(size_t count, double seconds) const
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::duration<double>(seconds),
                              [&] { return m_Requests.size() >= count; });
}

size_t TestHttpServer::GetConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Connections.size();
}

void TestHttpServer::Stop()
{
    // Covers a server that never listened and a second call, such as the destructor's after an
    // explicit Stop.
    if (m_ListenSocket < 0)
        return;
    {
        // Setting the flag under the mutex keeps a route that has just checked its gate from
        // missing the notification and sleeping on.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    // Wakes the accept thread from its blocking call. The descriptor is closed only after the
    // join, since that thread still uses it, and with the thread gone no connection can be added
    // behind the swap below.
    shutdown(m_ListenSocket, SHUT_RDWR);
    m_AcceptThread.join();
    close(m_ListenSocket);
    m_ListenSocket = -1;
    std::vector<std::shared_ptr<HttpConnection>> connections;
    std::vector<std::thread> threads;
    {
        // The lists are moved out so that the joins run without the mutex, which the connection
        // threads may need to finish.
        std::lock_guard<std::mutex> lock(m_Mutex);
        connections.swap(m_Connections);
        threads.swap(m_ConnectionThreads);
    }
    for (const auto& connection : connections)
        connection->Interrupt();
    for (std::thread& thread : threads)
        thread.join();
}

void TestHttpServer::AcceptLoop()
{
    while (!m_Stopping)
    {
        const int accepted = accept(m_ListenSocket, nullptr, nullptr);
        if (accepted < 0)
        {
            if (m_Stopping)
                return;
            continue;
        }
        const int yes = 1;
        // Sends small writes at once instead of gathering them, so pieces a route sends separately
        // are not held back.
        setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        auto connection = std::make_shared<HttpConnection>();
        connection->socket = accepted;
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Connections.push_back(connection);
        m_ConnectionThreads.emplace_back([this, connection] { Serve(connection); });
    }
}

// Returns a copy so the route runs without the mutex. WaitAtGate locks the same mutex, so calling
// a route with it held would deadlock.
HttpRoute TestHttpServer::FindRoute(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Routes.find(path);
    if (found != m_Routes.end())
        return found->second;
    return [](HttpExchange& exchange) { exchange.Respond(404, "no such page"); };
}

void TestHttpServer::Serve(std::shared_ptr<HttpConnection> connection)
{
    if (m_TlsContext)
    {
        connection->tls = SSL_new(static_cast<SSL_CTX*>(m_TlsContext));
        SSL_set_fd(connection->tls, connection->socket);
        if (SSL_accept(connection->tls) <= 0)
        {
            ERR_clear_error();
            connection->Close();
            return;
        }
    }
    while (!m_Stopping)
    {
        HttpRequest request;
        if (!ReadRequest(*connection, request))
            break;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests.push_back(request);
        }
        m_Changed.notify_all();
        HttpExchange exchange(*this, *connection, request);
        FindRoute(request.Path())(exchange);
        if (exchange.ClosesAfterwards() || EqualsIgnoringCase(request.Header("Connection"), "close"))
            break;
    }
    if (connection->tls)
    {
        // Sends TLS's closing notice while the socket is still open, so the peer can tell a proper
        // end from a cut connection.
        SSL_shutdown(connection->tls);
        ERR_clear_error();
    }
    connection->Close();
}

// Reads one request, head then body, and leaves any further bytes in the pending buffer for the
// next call. False means that the connection ended, the head grew too large or the request line
// lacks its two spaces; Serve then closes the connection.
bool TestHttpServer::ReadRequest(HttpConnection& connection, HttpRequest& request)
{
    std::string& buffer = connection.pending;
    char chunk[16384];
    size_t headEnd;
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos)
    {
        // Checked before each read, so the buffer can pass 65536 bytes by up to one chunk before
        // the request is given up.
        if (buffer.size() > 65536)
            return false;
        const long received = connection.Read(chunk, sizeof(chunk));
        if (received <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(received));
    }
    // Keeps the line break of the last header, so every line in the head ends in one. For "GET
    // /a?b=1 HTTP/1.1" followed by "Host: x", headEnd is 28 and the head is 30 bytes.
    request.head = buffer.substr(0, headEnd + 2);
    size_t lineEnd = request.head.find("\r\n");
    const std::string requestLine = request.head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    // In "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
    // 4: "/a?b=1".
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    for (size_t start = lineEnd + 2; start < request.head.size(); start = lineEnd + 2)
    {
        lineEnd = request.head.find("\r\n", start);
        const std::string line = request.head.substr(start, lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && line[valueStart] == ' ')
            ++valueStart;
        request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
    }
    buffer.erase(0, headEnd + 4);
    // A client that sends this header may hold its body back until the interim reply arrives, so
    // the reply has to precede the body loop. 25 is the length of that text.
    if (EqualsIgnoringCase(request.Header("Expect"), "100-continue"))
        connection.Write("HTTP/1.1 100 Continue\r\n\r\n", 25);
    const std::string length = request.Header("Content-Length");
    const size_t bodyLength = length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
    while (buffer.size() < bodyLength)
    {
        const long received = connection.Read(chunk, sizeof(chunk));
        if (received <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(received));
    }
    // Bytes beyond the body belong to the next request: with 12 buffered and a length of 10, 2
    // remain.
    request.body = buffer.substr(0, bodyLength);
    buffer.erase(0, bodyLength);
    return true;
}
