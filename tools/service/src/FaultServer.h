#pragma once
// An HTTP(S) server that answers through its own connection layer, so that a reply can be
// withheld, slowed or cut on the wire after the request has been read. With a certificate and
// key it speaks TLS on every connection.
#include <httplib.h>
#include <openssl/ssl.h>

#include <string>

#include "Faults.h"

namespace service {

class FaultServer : public httplib::Server {
 public:
  FaultServer() = default;
  ~FaultServer() override;
  // Loads the certificate chain and key (PEM). Throws on failure.
  void enableTls(const std::string& certFile, const std::string& keyFile);

 private:
  bool process_and_close_socket(socket_t sock) override;

  SSL_CTX* ctx_ = nullptr;
};

}  // namespace service
