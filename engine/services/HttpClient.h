#pragma once
// The HTTP client: a request carries a tag, a URL and a completion callback; the
// completion receives a response (success flag, status code, error text, body bytes)
// or no response at all.
//
// Headless the client sends nothing: requests are kept as pending and tests (or a
// desktop transport) complete them with `complete` / `completeWithoutResponse`.
// Completions run on the engine thread, inside the call that completes them.

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setRequestData(const char* data, std::size_t length) { data_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::string tag_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    Callback callback_;
};

// Keeps one reference on its request.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return responseCode_; }
    const std::string& getErrorBuffer() const { return errorBuffer_; }
    std::vector<char>* getResponseData() { return &data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setErrorBuffer(const std::string& text) { errorBuffer_ = text; }
    void setResponseData(const std::string& body) { data_.assign(body.begin(), body.end()); }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::string errorBuffer_;
    std::vector<char> data_;
};

class HttpClient {
public:
    static HttpClient* getInstance();

    // Queues the request (keeping one reference on it until it completes).
    void send(HttpRequest* request);

    // Requests sent and not yet completed, oldest first.
    const std::vector<HttpRequest*>& pendingRequests() const { return pending_; }
    // Every request ever sent since the last reset: (tag, url), oldest first.
    struct SentRecord {
        std::string tag;
        std::string url;
    };
    const std::vector<SentRecord>& sent() const { return sent_; }

    // Completes the oldest pending request with that tag ("" = the oldest of all) with
    // a response; false when none is pending.
    bool complete(const std::string& tag, bool succeed, long code, const std::string& body,
                  const std::string& errorText = std::string());
    // Completes it with no response (the transport never produced one).
    bool completeWithoutResponse(const std::string& tag);

    // Drops pending requests without calling them back.
    void reset();

private:
    HttpRequest* takePending(const std::string& tag);
    std::vector<HttpRequest*> pending_;
    std::vector<SentRecord> sent_;
};

} // namespace network
} // namespace engine
