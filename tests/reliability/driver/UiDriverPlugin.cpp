// Loaded into the real program by Qt (QT_QPA_GENERIC_PLUGINS=tarsilodriver:IN:OUT) so a test can
// press the button, read the boxes and close the window of an unmodified executable.
#include "UiDriver.h"

#include <QGenericPlugin>

class UiDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "uidriver.json")

public:
    QObject* create(const QString& key, const QString& descriptors) override
    {
        const QStringList fds = descriptors.split(':');
        if (key != "tarsilodriver" || fds.size() != 2)
            return nullptr;
        return new UiDriver(fds[0].toInt(), fds[1].toInt());   // Qt owns it and deletes it at exit
    }
};

#include "UiDriverPlugin.moc"
