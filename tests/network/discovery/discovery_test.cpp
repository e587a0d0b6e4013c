/*
 * Runs both ends of server discovery, the client that searches and the server that announces, over
 * real UDP sockets and HTTP probes held to 127.0.0.1. Pure functions for datagrams and subnets are
 * checked first through tables of cases. The later tests put a plain socket or a local status page
 * in the place of the other end, then wait on the Qt event loop until a datagram or a list entry
 * shows up. Timer durations are state shared by the whole process, so a test shortens or stretches
 * them before it starts a service and puts the defaults back afterwards. Ports and routes likewise
 * have to be in the network description before the service is built from it.
 */
#include "core/services/timer_durations.h"
#include "local_http_server.h"
#include "network/discovery/discovery_protocol.h"
#include "network/discovery/network_server_discovery.h"
#include "network/discovery/server_announcement_service.h"
#include "network/discovery/server_discovery_service.h"
#include "network/discovery/tcp_discovery_service.h"
#include "signal_waits.h"

#include <QCoroTask>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace brixo {
namespace {

const QHostAddress loopback(QHostAddress::LocalHost);

// A free UDP port on 127.0.0.1, bound by the returned socket until it goes.
std::unique_ptr<QUdpSocket> boundPeer() {
    // Port 0 lets the system choose the port. The check is EXPECT because an ASSERT can't be used
    // in a function that returns a value.
    auto socket = std::make_unique<QUdpSocket>();
    EXPECT_TRUE(socket->bind(loopback, 0));
    return socket;
}

// The socket closes on return, so the service under test can bind the number itself. Where the
// test has to receive on the port, boundPeer keeps it open instead.
quint16 freeUdpPort() {
    QUdpSocket socket;
    EXPECT_TRUE(socket.bind(loopback, 0));
    return socket.localPort();
}

// Waiting runs the event loop, so services living in this same thread go on working meanwhile. An
// empty result means the time ran out, which lets a test with a short wait check that nothing was
// sent.
std::optional<QNetworkDatagram> nextDatagram(QUdpSocket& socket, int waitMs = test::loadedWaitMs) {
    if (!QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, waitMs))
        return std::nullopt;
    return socket.receiveDatagram();
}

// Every datagram and probe goes to 127.0.0.1, whatever address it was meant for: the PC's addresses that
// a test names are data only.
NetworkEndpoint toLoopback(const NetworkEndpoint& meant,
                           std::function<quint16(const QHostAddress&)> port = {}) {
    // The address is replaced in both cases, but the port function still gets the one that was
    // meant, so a test can give different hosts of a made-up subnet different local ports. Without
    // a function the port stays as it was.
    return {loopback, port ? port(meant.address) : meant.port};
}

// One datagram and whether readAnnouncement should yield a value for it.
struct AnnouncementCase {
    const char* name;
    const char* datagram;
    bool listed;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure, not
// the raw bytes of the struct.
void PrintTo(const AnnouncementCase& c, std::ostream* out) {
    *out << c.name;
}

class AnnouncementReading : public testing::TestWithParam<AnnouncementCase> {};

// Checks only acceptance; the values read from a good datagram are compared in the service tests
// below.
TEST_P(AnnouncementReading, TakesOnlyCompleteServerAnnouncements) {
    const std::optional<Announcement> read = readAnnouncement(QByteArray(GetParam().datagram));
    EXPECT_EQ(read.has_value(), GetParam().listed);
}

// The first case is the accepted form, and several others depart from it in one field. A port of
// "8080" as text is refused, not converted, and 8080.5 is refused, not cut to 8080. The names
// become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Datagrams, AnnouncementReading,
    testing::Values(
        AnnouncementCase{"complete", R"({"magic":"BRIXO_SERVER","name":"S1","port":8080,"timestamp":17})",
                         true},
        AnnouncementCase{"noTimestamp", R"({"magic":"BRIXO_SERVER","name":"S1","port":8080})", false},
        AnnouncementCase{"portAsText", R"({"magic":"BRIXO_SERVER","name":"S1","port":"8080","timestamp":1})",
                         false},
        AnnouncementCase{"realPort", R"({"magic":"BRIXO_SERVER","name":"S1","port":8080.5,"timestamp":1})",
                         false},
        AnnouncementCase{"nameNotText", R"({"magic":"BRIXO_SERVER","name":7,"port":8080,"timestamp":1})",
                         false},
        AnnouncementCase{"request", R"({"magic":"BRIXO_DISCOVER"})", false},
        AnnouncementCase{"notJson", "BRIXO_SERVER S1 8080", false},
        AnnouncementCase{"array", R"([{"magic":"BRIXO_SERVER"}])", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares whole byte strings, so a change of key order, added white space or an escaped "ñ" fails
// here, even though the JSON would mean the same.
TEST(DiscoveryDatagrams, AreCompactJsonWithTheKeysInOrder) {
    EXPECT_EQ(discoverRequest(), QByteArray(R"({"magic":"BRIXO_DISCOVER"})"));
    EXPECT_EQ(
        announcementDatagram(QStringLiteral("Caja ñ"), 8080, 1700000000123),
        QByteArray(R"({"magic":"BRIXO_SERVER","name":"Caja ñ","port":8080,"timestamp":1700000000123})"));
    // An extra key does no harm to a request, but the magic has to match as a whole:
    // BRIXO_DISCOVERY begins with the right word and is still refused.
    EXPECT_TRUE(isDiscoverRequest(R"({"magic":"BRIXO_DISCOVER","from":"x"})"));
    EXPECT_FALSE(isDiscoverRequest(R"({"magic":"BRIXO_DISCOVERY"})"));
    EXPECT_FALSE(isDiscoverRequest("{not json"));
}

// The input is the PC's own addresses; hosts is how many addresses the scan should cover, and
// targets are the datagram destinations in their expected order.
struct SubnetCase {
    const char* name;
    QList<QHostAddress> addresses;
    qsizetype hosts;
    QList<QHostAddress> targets;
};

void PrintTo(const SubnetCase& c, std::ostream* out) {
    *out << c.name;
}

class Subnets : public testing::TestWithParam<SubnetCase> {};

TEST_P(Subnets, GiveTheHostsToScanAndTheBroadcastTargets) {
    const SubnetCase& c = GetParam();
    // The same addresses go through both derivations, the hosts to probe and the broadcast
    // targets, so the two can't drift apart on what counts as a subnet.
    const QStringList hosts = subnetHosts(c.addresses);
    EXPECT_EQ(hosts.size(), c.hosts);
    if (!hosts.isEmpty()) {
        EXPECT_EQ(hosts.front(), c.addresses.front().toString().section(QLatin1Char('.'), 0, 2) + ".1");
        // A set drops duplicates, so equal sizes prove that two addresses in one subnet don't list
        // its hosts twice.
        EXPECT_EQ(QSet<QString>(hosts.cbegin(), hosts.cend()).size(), hosts.size());
    }
    DiscoveryNetwork network;
    // Capturing by reference is enough, since the parameter outlives the test body.
    network.interfaceAddresses = [&c] { return c.addresses; };
    EXPECT_EQ(network.datagramTargets(), c.targets);
}

// A subnet here is the first three numbers of an address and gives 254 hosts, so two subnets give
// 2 × 254 = 508. The general broadcast address comes first, followed by one .255 address per
// subnet in the order of the PC's addresses. Loopback and IPv6 addresses add neither hosts nor
// targets.
INSTANTIATE_TEST_SUITE_P(
    Addresses, Subnets,
    testing::Values(SubnetCase{"twoOfOneSubnet",
                               {QHostAddress("192.168.1.20"), QHostAddress("192.168.1.21")},
                               254,
                               {QHostAddress(QHostAddress::Broadcast), QHostAddress("192.168.1.255")}},
                    SubnetCase{"twoSubnets",
                               {QHostAddress("192.168.1.20"), QHostAddress("10.0.3.4")},
                               508,
                               {QHostAddress(QHostAddress::Broadcast), QHostAddress("192.168.1.255"),
                                QHostAddress("10.0.3.255")}},
                    SubnetCase{
                        "loopbackAndIpv6Only",
                        {QHostAddress::LocalHost, QHostAddress("fe80::1"), QHostAddress::LocalHostIPv6},
                        0,
                        {QHostAddress(QHostAddress::Broadcast)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The client's discovery against a peer socket that plays the servers, all on 127.0.0.1.
class ServerDiscoveryTest : public testing::Test {
protected:
    // Members are initialised before this body runs, so peer already has its port. The 40 ms sweep
    // lets expiry be seen quickly. The hour-long intervals keep repeated work out of a test; the
    // first scan doesn't wait for its interval, as the scan test below relies on.
    ServerDiscoveryTest() {
        TimerDurations durations;
        durations.discoverySweep = std::chrono::milliseconds(40);
        durations.discoveryAnnounce = std::chrono::hours(1);
        durations.discoveryScan = std::chrono::hours(1);
        durations.discoveryProbeStep = std::chrono::milliseconds(200);
        setTimerDurations(durations);
        network.searchPort = freeUdpPort();
        network.peerPort = peer->localPort();
    }
    // The durations are global, so without this the next test would run with this one's short
    // sweep.
    ~ServerDiscoveryTest() override { setTimerDurations({}); }

    void announce(const QByteArray& datagram) { peer->writeDatagram(datagram, loopback, network.searchPort); }
    // Call it after the test has changed network or the durations, since the service is built and
    // started here. The clock is read through the fixture, so a test moves time on by adding to
    // clock.
    [[nodiscard]] ServerDiscoveryService& started() {
        service = std::make_unique<ServerDiscoveryService>(network, [this] { return clock; });
        service->startDiscovery();
        return *service;
    }

    std::unique_ptr<QUdpSocket> peer = boundPeer();
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    // Milliseconds, as the one-minute test below counts them. It stands still unless a test
    // changes it.
    qint64 clock = 1'000'000;
    // Declared last and therefore destroyed first, while the clock and the peer it works with
    // still exist.
    std::unique_ptr<ServerDiscoveryService> service;
};

TEST_F(ServerDiscoveryTest, AnAnnouncementListsTheServerSeenByThisPcsClock) {
    ServerDiscoveryService& discovery = started();
    // Starting sends the request without waiting for an interval; the peer receives it because its
    // port is the network's peerPort.
    const std::optional<QNetworkDatagram> request = nextDatagram(*peer);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->data(), QByteArray(R"({"magic":"BRIXO_DISCOVER"})"));

    // The server's clock is a day off; the list keeps this PC's time of arrival.
    announce(announcementDatagram(QStringLiteral("S1"), 8080, 86'400'000));
    // Two faulty announcements, one with its port as text and one without a timestamp, follow the
    // good one.
    announce(R"({"magic":"BRIXO_SERVER","name":"S2","port":"8081","timestamp":1})");
    announce(R"({"magic":"BRIXO_SERVER","name":"S3","port":8082})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !discovery.discoveredServers().empty(); }, test::loadedWaitMs));
    // The good entry may be listed before the faulty datagrams have been read. This pause gives
    // them time to arrive, so that a size of one shows they were dropped.
    QTest::qWait(50);

    const std::vector<DiscoveredServer> servers = discovery.discoveredServers();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].name, "S1");
    EXPECT_EQ(servers[0].address, "127.0.0.1");
    EXPECT_EQ(servers[0].port, 8080);
    EXPECT_EQ(servers[0].url(), "ws://127.0.0.1:8080/ws");
    // The entry carries 1000000 from the test's clock and not the 86400000 that the datagram
    // claimed.
    EXPECT_EQ(servers[0].metadata.value("lastSeen").toString(), QString::number(clock));
}

TEST_F(ServerDiscoveryTest, AnEntryUnseenForMoreThanAMinuteLeavesAtTheNextSweep) {
    ServerDiscoveryService& discovery = started();
    announce(announcementDatagram(QStringLiteral("S1"), 8080, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovery.discoveredServers().size() == 1; }, test::loadedWaitMs));

    // The entry was seen at 1,000,000, so the clock now stands at 1,060,000. Waiting 120 ms spans
    // more than one 40 ms sweep, and the entry has to survive them.
    clock += 60'000;
    QTest::qWait(120);
    EXPECT_EQ(discovery.discoveredServers().size(), 1u) << "exactly a minute is not too old";

    // An age of 60,001 ms is the first that is too old, which pins the comparison to "more than" a
    // minute.
    clock += 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return discovery.discoveredServers().empty(); }, test::loadedWaitMs));
}

TEST_F(ServerDiscoveryTest, AScanFindsServersThatDoNotAnnounceAndNeverReplacesAnAnnouncedOne) {
    LocalHttpServer statusPages;
    // The answer has no name and no client count, so the entries found by the scan must show the
    // fallback values checked below.
    statusPages.serve(QStringLiteral("/api/status"), {.body = R"({"status":"ok"})"});
    const quint16 statusPort = static_cast<quint16>(statusPages.url({}).port());
    // Listening and then closing yields a port number where connections are refused, so probes of
    // the other hosts end quickly.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(loopback));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    // Host .7 and .9 of the named subnet answer; every other probe meets a closed port.
    network.interfaceAddresses = [] { return QList<QHostAddress>{QHostAddress("192.168.50.3")}; };
    // Only probes of the sync port are spread by host. Datagrams keep their port, or the request
    // and the announcements would miss their sockets. The ports are captured by value.
    network.route = [=](const NetworkEndpoint& meant) {
        if (meant.port != DiscoveryNetwork::syncPort)
            return toLoopback(meant);
        const QString host = meant.address.toString();
        return toLoopback(meant, [=](const QHostAddress&) {
            return host == "192.168.50.7" || host == "192.168.50.9" ? statusPort : closedPort;
        });
    };
    // Sweeps far enough apart for the scan's finds to be seen before they go.
    TimerDurations durations = timerDurations();
    // Starts from the fixture's durations and changes the sweep alone, so the other intervals stay
    // out of the way. It has to be set before started().
    durations.discoverySweep = std::chrono::milliseconds(300);
    setTimerDurations(durations);
    ServerDiscoveryService& discovery = started();
    announce(announcementDatagram(QStringLiteral("Anunciado"), 8080, 1));
    // The announcement's source is 127.0.0.1: the scan's finds are other keys, so both sorts show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovery.discoveredServers().size() == 3; }, test::loadedWaitMs));

    std::vector<DiscoveredServer> servers = discovery.discoveredServers();
    std::sort(servers.begin(), servers.end(),
              [](const DiscoveredServer& a, const DiscoveredServer& b) { return a.address < b.address; });
    EXPECT_EQ(servers[0].name, "Anunciado");
    EXPECT_EQ(servers[1].name, "Brixo Server (192.168.50.7)");
    EXPECT_EQ(servers[1].address, "192.168.50.7");
    // The entry keeps the address and port that were meant, not the local port the probe was
    // routed to.
    EXPECT_EQ(servers[1].port, 8080);
    EXPECT_EQ(servers[1].metadata, (QVariantMap{{"clients", "0"}}));
    EXPECT_EQ(servers[2].name, "Brixo Server (192.168.50.9)");

    // Scan-only entries go at every sweep; the announced one stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovery.discoveredServers().size() == 1; }, test::loadedWaitMs));
    EXPECT_EQ(discovery.discoveredServers()[0].name, "Anunciado");
}

// The scan's probes, against status routes on 127.0.0.1 that stand for the hosts of a named subnet.
class TcpScanTest : public testing::Test {
protected:
    TcpScanTest() {
        TimerDurations durations;
        // Shortens how long a probe may take, so a host that never answers doesn't hold up the
        // test.
        durations.discoveryProbeStep = std::chrono::milliseconds(150);
        setTimerDurations(durations);
    }
    ~TcpScanTest() override { setTimerDurations({}); }

    // Runs one scan to its end and hands back the servers found. Waiting for the coroutine keeps
    // the event loop turning, which the status pages in this process need in order to answer. The
    // peak is read after the scan, while the scanner still exists, and is skipped when peak is
    // null.
    std::vector<DiscoveredServer> scan(const QList<QHostAddress>& addresses,
                                       std::function<quint16(const QHostAddress&)> port,
                                       int* peak = nullptr) {
        DiscoveryNetwork network = loopbackDiscoveryNetwork();
        network.interfaceAddresses = [addresses] { return addresses; };
        network.route = [port](const NetworkEndpoint& meant) { return toLoopback(meant, port); };
        TcpDiscoveryService scanner(network);
        std::vector<DiscoveredServer> found = QCoro::waitFor(scanner.scan());
        if (peak)
            *peak = scanner.peakProbes();
        return found;
    }
};

TEST_F(TcpScanTest, AnswersAreReadAsTheStatusRouteGivesThem) {
    LocalHttpServer named;
    named.serve(QStringLiteral("/api/status"), {.body = R"({"status":"ok","clients":3,"name":"Barra"})"});
    LocalHttpServer foreign;
    foreign.serve(QStringLiteral("/api/status"), {.body = R"({"status":"ready","name":"Other"})"});
    LocalHttpServer broken;
    broken.serve(QStringLiteral("/api/status"), {.body = "<html>"});
    const auto portOf = [](const LocalHttpServer& server) {
        return static_cast<quint16>(server.url({}).port());
    };
    const std::vector<DiscoveredServer> found =
        scan({QHostAddress("192.168.7.20")}, [&](const QHostAddress& host) -> quint16 {
            const QString last = host.toString().section(QLatin1Char('.'), 3);
            if (last == "1")
                return portOf(named);
            if (last == "2")
                return portOf(foreign);
            if (last == "3")
                return portOf(broken);
            // The remaining hosts go to a port where no status page of this test listens.
            return 1;
        });
    // Only host .1 counts: .2 answers with a status other than "ok", and .3 sends something that
    // isn't JSON.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Barra");
    EXPECT_EQ(found[0].address, "192.168.7.1");
    // The count arrives as the number 3 and is kept as the text "3".
    EXPECT_EQ(found[0].metadata, (QVariantMap{{"clients", "3"}}));
}

TEST_F(TcpScanTest, NeverMoreThanThirtyTwoProbesAreUnderWay) {
    // A status route that reads every request and never answers holds each probe to its limit.
    LocalHttpServer silent;
    silent.serve(QStringLiteral("/api/status"), {.answer = false});
    const quint16 port = static_cast<quint16>(silent.url({}).port());
    int peak = 0;
    // The subnet offers 254 hosts, far more than may be probed at once, and none gets an answer,
    // so probes pile up until the limit stops them.
    const std::vector<DiscoveredServer> found = scan(
        {QHostAddress("192.168.9.4")}, [port](const QHostAddress&) { return port; }, &peak);
    EXPECT_TRUE(found.empty());
    // Equality checks both sides: the limit isn't passed, and it is really reached, so a scan that
    // probes one host at a time would fail too.
    EXPECT_EQ(peak, TcpDiscoveryService::maxProbes);
}

TEST_F(TcpScanTest, LoopbackOrIpv6AddressesOnlyScanNothing) {
    // Starts at -1 so that the 0 below must have come from the scanner.
    int peak = -1;
    EXPECT_TRUE(scan({QHostAddress::LocalHost, QHostAddress("fe80::2")}, {}, &peak).empty());
    EXPECT_EQ(peak, 0) << "a scan without hosts starts no probe";
}

TEST(NetworkServerDiscoveryTest, StartingTwiceKeepsOneServiceAndStoppingEmptiesTheList) {
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    network.searchPort = freeUdpPort();
    network.peerPort = freeUdpPort();
    NetworkServerDiscovery discovery([network] { return network; });

    discovery.startDiscovery();
    ServerDiscoveryService* first = discovery.service();
    ASSERT_NE(first, nullptr);
    // The second start must leave the running service in place; a replacement would lose the list
    // gathered so far.
    discovery.startDiscovery();
    EXPECT_EQ(discovery.service(), first);

    QUdpSocket server;
    server.writeDatagram(announcementDatagram(QStringLiteral("S1"), 8080, 1), loopback, network.searchPort);
    ASSERT_TRUE(QTest::qWaitFor([&] { return discovery.servers().size() == 1; }, test::loadedWaitMs));
    // Connected only after the server is listed, so the count covers what stopping publishes: one
    // signal for the emptied list.
    int published = 0;
    QObject::connect(&discovery, &ServerDiscovery::serversChanged, [&published] { ++published; });
    discovery.stopDiscovery();
    EXPECT_FALSE(discovery.isRunning());
    EXPECT_TRUE(discovery.servers().empty());
    EXPECT_EQ(published, 1);
}

TEST(NetworkServerDiscoveryTest, APortThatCannotBeBoundLeavesDiscoveryIdle) {
    QUdpSocket holder;
    // Holding the port on all IPv4 addresses makes the service's own bind fail.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0));
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    network.searchPort = holder.localPort();
    NetworkServerDiscovery discovery([network] { return network; });
    discovery.startDiscovery();
    EXPECT_FALSE(discovery.isRunning());
}

// The server's announcement against a peer socket that plays a client on 127.0.0.1.
class AnnouncementTest : public testing::Test {
protected:
    AnnouncementTest() {
        TimerDurations durations;
        // Short enough for a second, periodic announcement to arrive within a test.
        durations.discoveryAnnounce = std::chrono::milliseconds(60);
        setTimerDurations(durations);
        // The announcer binds listenPort itself, so that port must be free, whereas peerPort
        // belongs to the client socket that is already listening.
        network.listenPort = freeUdpPort();
        network.peerPort = client->localPort();
    }
    ~AnnouncementTest() override { setTimerDurations({}); }

    std::unique_ptr<QUdpSocket> client = boundPeer();
    DiscoveryNetwork network = loopbackDiscoveryNetwork();
    // Made once the network above is set.
    std::unique_ptr<ServerAnnouncementService> announcer;
    // Built on first use, so a test can still change the network or the durations before it calls
    // this; later calls return the same object. The fixed clock makes the announcement's bytes
    // predictable.
    ServerAnnouncementService& service() {
        if (!announcer)
            announcer =
                std::make_unique<ServerAnnouncementService>(network, [] { return qint64(1700000000123); });
        return *announcer;
    }
};

TEST_F(AnnouncementTest, AnnouncesAtOnceAndThenRepeatedlyUnderTheDefaultName) {
    service().start();
    const std::optional<QNetworkDatagram> first = nextDatagram(*client);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data(),
              QByteArray(
                  R"({"magic":"BRIXO_SERVER","name":"Brixo Server","port":8080,"timestamp":1700000000123})"));
    // One second leaves ample room for the 60 ms interval.
    EXPECT_TRUE(nextDatagram(*client, 1000)) << "the periodic announcement";
}

TEST_F(AnnouncementTest, ADiscoverRequestIsAnsweredToItsOwnPortAndToTheDiscoveryPortOfItsSender) {
    TimerDurations durations;
    // With the next periodic announcement an hour away, whatever arrives after the first one must
    // be an answer to a request.
    durations.discoveryAnnounce = std::chrono::hours(1);
    setTimerDurations(durations);
    service().start(QStringLiteral("Caja"));
    // Takes the first announcement out of the socket, or the check for silence below would find
    // it.
    ASSERT_TRUE(nextDatagram(*client)) << "the first announcement";

    QUdpSocket requester;
    ASSERT_TRUE(requester.bind(loopback, 0));
    for (const QByteArray& ignored : {QByteArray(R"({"magic":"BRIXO_SERVER"})"), QByteArray("not json")})
        requester.writeDatagram(ignored, loopback, network.listenPort);
    // A short wait will do here, since success means that the time runs out.
    EXPECT_FALSE(nextDatagram(*client, 200)) << "only a discover request is answered";

    requester.writeDatagram(discoverRequest(), loopback, network.listenPort);
    // Two copies are expected: one on the client socket, which holds the discovery port, and one
    // on the requester, whose port the system chose.
    for (QUdpSocket* listener : {client.get(), &requester}) {
        const std::optional<QNetworkDatagram> answer = nextDatagram(*listener);
        ASSERT_TRUE(answer);
        EXPECT_EQ(readAnnouncement(answer->data())->name, "Caja");
    }
}

TEST_F(AnnouncementTest, StartingOrStoppingTwiceChangesNothing) {
    service().start(QStringLiteral("Caja"));
    service().start(QStringLiteral("Otro"));
    EXPECT_TRUE(service().isRunning());
    // The second start is ignored as a whole, so its name "Otro" doesn't replace the first.
    EXPECT_EQ(service().name(), "Caja");
    service().stop();
    service().stop();
    EXPECT_FALSE(service().isRunning());
    // Its port is free again.
    QUdpSocket reuse;
    EXPECT_TRUE(reuse.bind(QHostAddress::AnyIPv4, network.listenPort));
}

// The one-machine trial: a server and two tills on 127.0.0.1 with one discovery port between them, as the
// application runs them on loopback; a datagram to a port several sockets share reaches only one of them.
TEST(OneMachineDiscoveryTest, EveryTillListsTheServerWhicheverStartsFirst) {
    TimerDurations durations;
    durations.discoveryAnnounce = std::chrono::milliseconds(100);
    durations.discoveryScan = std::chrono::hours(1);
    setTimerDurations(durations);
    // Both orders run with new services and a new port, so nothing listed in the first round can
    // satisfy the second.
    for (const bool tillsFirst : {true, false}) {
        SCOPED_TRACE(tillsFirst ? "tills first" : "server first");
        DiscoveryNetwork network = loopbackDiscoveryNetwork();
        // The server listens on the same port that the datagrams are sent to.
        network.listenPort = network.peerPort = freeUdpPort();
        ServerAnnouncementService server(network);
        ServerDiscoveryService first(network);
        ServerDiscoveryService second(network);
        if (!tillsFirst)
            server.start(QStringLiteral("Caja"));
        first.startDiscovery();
        second.startDiscovery();
        // Gives the side that started first time to send its opening datagrams. When the tills
        // start first no server is there to answer them, so they depend on what is exchanged
        // later.
        QTest::qWait(250);
        if (tillsFirst)
            server.start(QStringLiteral("Caja"));
        for (ServerDiscoveryService* till : {&first, &second}) {
            EXPECT_TRUE(QTest::qWaitFor([till] { return till->discoveredServers().size() == 1; }, test::loadedWaitMs));
            // The check above doesn't end the test when it fails, and front() on an empty list is
            // undefined.
            if (!till->discoveredServers().empty()) {
                EXPECT_EQ(till->discoveredServers().front().name, "Caja");
            }
        }
    }
    // No fixture resets the durations here. The checks above are EXPECT, so a failed one still
    // gets to this line.
    setTimerDurations({});
}

} // namespace
} // namespace brixo
