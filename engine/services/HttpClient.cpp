/*
 * Holds sent requests in a queue until a caller completes or drops them, handing the outcome to
 * each request's callback. Ownership is by reference count: send() takes one reference,
 * takePending() passes it to its caller, and the completing method releases it after the callback.
 * The containers have no lock, so calls must stay on one thread.
 */
#include "engine/services/HttpClient.h"

namespace engine {
namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

HttpClient* HttpClient::getInstance() {
    static HttpClient client;
    return &client;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    pending_.push_back(request);
    // Tag and URL are copied, so the record outlives the request.
    sent_.push_back({request->getTag(), request->getUrl()});
}

HttpRequest* HttpClient::takePending(const std::string& tag) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if (tag.empty() || (*it)->getTag() == tag) {
            HttpRequest* request = *it;
            // Removed before any callback runs, so a callback may send or complete other requests
            // without disturbing this search.
            pending_.erase(it);
            return request;
        }
    }
    return nullptr;
}

bool HttpClient::complete(const std::string& tag, bool succeed, long code, const std::string& body,
                          const std::string& errorText) {
    HttpRequest* request = takePending(tag);
    if (!request) return false;
    auto* response = new HttpResponse(request);
    response->setSucceed(succeed);
    response->setResponseCode(code);
    response->setResponseData(body);
    // The callback is copied next, so replacing the request's callback from inside it does not
    // destroy the function being run.
    response->setErrorBuffer(errorText);
    // The callback sees the request held by the client and by the response.
    HttpRequest::Callback callback = request->getResponseCallback();
    if (callback) callback(this, response);
    // Gives up the creator's reference; a callback that wants the response later must retain it.
    response->release();
    request->release();
    return true;
}

bool HttpClient::completeWithoutResponse(const std::string& tag) {
    HttpRequest* request = takePending(tag);
    if (!request) return false;
    HttpRequest::Callback callback = request->getResponseCallback();
    if (callback) callback(this, nullptr);
    request->release();
    return true;
}

void HttpClient::reset() {
    std::vector<HttpRequest*> pending;
    // The queue is emptied first, so it never exposes a request whose reference was already given
    // up.
    pending.swap(pending_);
    for (HttpRequest* request : pending) request->release();
    sent_.clear();
}

} // namespace network
} // namespace engine
