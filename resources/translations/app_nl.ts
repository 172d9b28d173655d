<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>You’re up to date</source>
        <comment>Update check: title when no newer version is out</comment>
        <translation>Je bent helemaal bij</translation>
    </message>
    <message>
        <source>Orvik %1 is the newest version.</source>
        <comment>Update check: %1 is the running version</comment>
        <translation>Orvik %1 is de nieuwste versie.</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>Update check: closes the card</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>A new version of Orvik is available</source>
        <comment>Update check: title when a newer version is out</comment>
        <translation>Er is een nieuwe versie van Orvik beschikbaar</translation>
    </message>
    <message>
        <source>Orvik %1 is out; you have %2.</source>
        <comment>Update check: %1 is the new version, %2 the running one</comment>
        <translation>Orvik %1 is uit; je hebt %2.</translation>
    </message>
    <message>
        <source>Show Release Page</source>
        <comment>Update check: button that opens the new version&apos;s web page</comment>
        <translation>Toon releasepagina</translation>
    </message>
    <message>
        <source>Not Now</source>
        <comment>Update check: closes the card without opening the page</comment>
        <translation>Niet nu</translation>
    </message>
    <message>
        <source>Orvik could not check for updates</source>
        <comment>Update check: title of a failure</comment>
        <translation>Orvik kon niet op updates controleren</translation>
    </message>
    <message>
        <source>The update server could not be reached: %1</source>
        <comment>Update check failure; %1 is the network library&apos;s own message</comment>
        <translation>De updateserver is niet bereikbaar: %1</translation>
    </message>
    <message>
        <source>The update server answered with status %1.</source>
        <comment>Update check failure; %1 is the HTTP status code</comment>
        <translation>De updateserver antwoordde met status %1.</translation>
    </message>
    <message>
        <source>The update server’s answer could not be read.</source>
        <comment>Update check failure: the version information is damaged or unsafe</comment>
        <translation>Het antwoord van de updateserver is onleesbaar.</translation>
    </message>
    <message>
        <source>Close</source>
        <comment>Window button that closes the window</comment>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Minimize</source>
        <comment>Window button that minimizes the window to the dock/panel</comment>
        <translation>Minimaliseren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <comment>Window button that fills the screen with the window or restores it</comment>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <comment>Menu command and About button: look for a newer version</comment>
        <translation>Controleer op updates…</translation>
    </message>
    <message>
        <source>Settings…</source>
        <comment>Menu command that opens the settings</comment>
        <translation>Instellingen…</translation>
    </message>
    <message>
        <source>Undo</source>
        <comment>Menu command: undo typing, or revert the last rename</comment>
        <translation>Herstel</translation>
    </message>
    <message>
        <source>Edit</source>
        <comment>Menu title</comment>
        <translation>Wijzig</translation>
    </message>
    <message>
        <source>Close Window</source>
        <comment>Menu command that closes the window, which quits</comment>
        <translation>Venster sluiten</translation>
    </message>
    <message>
        <source>Quit Orvik</source>
        <comment>Menu command that ends the application</comment>
        <translation>Orvik afsluiten</translation>
    </message>
</context>
</TS>
