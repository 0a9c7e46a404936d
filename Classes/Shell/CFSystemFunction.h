#pragma once

#include <string>

// Which moment asks the host for its news page; the host decides what, if anything, to show.
enum NewsBlastMode {
    kNewsBlastLaunch = 0,
    kNewsBlastResume = 1,
};

// The host's device services (more games, news page, analytics, storage path, gallery, mail).
// A stateless facade that callers create on the stack; each host links its own implementation.
// The virtual slot order is part of the contract with the host build.
class CFSystemFunction {
public:
    virtual void sendEmail(const std::string& subject, const std::string& body);
    virtual void popAlertDialog(const std::string& message);
    virtual bool checkNetworkAvailable();
    virtual bool isTablet();
    virtual void showMoreGame();
    // Does nothing on every host.
    virtual void showPrivacy();
    virtual void showNewsBlast(NewsBlastMode mode);
    virtual void endSession();
    // Does nothing on every host.
    virtual void makeToast(const std::string& message);
    // Asks the host's gallery to pick up the file at path.
    virtual void refreshDCIM(const std::string& path);
    virtual void rating();
    virtual void go2MarketDetail(const std::string& packageName);
    virtual void contactUs();
    virtual void sendEmailAndAssetPic(const std::string& subject, const std::string& message,
                                      const std::string& assetName);
    virtual void sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                     const std::string& fileName);
    virtual float densityScale();
    virtual void rateUs();
    virtual ~CFSystemFunction() = default;

    // The external storage directory, without a trailing "/"; empty when the host has none.
    std::string getSDCardPath();
};
