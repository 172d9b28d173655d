<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL">
<context>
    <name>Orvik</name>
    <message>
        <source>Give Orvik access to Finder</source>
        <comment>Onboarding, permission step: title</comment>
        <translation>Geef Orvik toegang tot Finder</translation>
    </message>
    <message>
        <source>Give Orvik permission to control Finder, so it can rename your files in any folder.</source>
        <comment>Onboarding, permission step: why the permission is asked for</comment>
        <translation>Geef Orvik toestemming om Finder te bedienen, zodat het je bestanden in elke map kan hernoemen.</translation>
    </message>
    <message>
        <source>Control Finder</source>
        <comment>Onboarding, permission step: the permission&apos;s name</comment>
        <translation>Finder bedienen</translation>
    </message>
    <message>
        <source>Rename files in any folder, instantly.</source>
        <comment>Onboarding, permission step: what the permission allows</comment>
        <translation>Hernoem bestanden in elke map, meteen.</translation>
    </message>
    <message>
        <source>Granted</source>
        <comment>Onboarding, permission step: the permission is given</comment>
        <translation>Toegestaan</translation>
    </message>
    <message>
        <source>Grant access</source>
        <comment>Button: allow Orvik to control Finder</comment>
        <translation>Geef toegang</translation>
    </message>
    <message>
        <source>Continue</source>
        <comment>Onboarding, permission step: button</comment>
        <translation>Ga door</translation>
    </message>
    <message>
        <source>You can also grant this later in Settings ▸ Folders.</source>
        <comment>Onboarding, permission step: note under the buttons</comment>
        <translation>Je kunt dit ook later toestaan in Instellingen ▸ Mappen.</translation>
    </message>
    <message>
        <source>Orvik is ready</source>
        <comment>Onboarding, last step: title</comment>
        <translation>Orvik is klaar</translation>
    </message>
    <message>
        <source>Add your files and Orvik gets to work.</source>
        <comment>Onboarding, last step: text</comment>
        <translation>Voeg je bestanden toe en Orvik gaat aan de slag.</translation>
    </message>
    <message>
        <source>Start renaming</source>
        <comment>Onboarding, last step: button that ends the onboarding</comment>
        <translation>Begin met hernoemen</translation>
    </message>
    <message>
        <source>Welcome to Orvik</source>
        <comment>Onboarding, first step: title</comment>
        <translation>Welkom bij Orvik</translation>
    </message>
    <message>
        <source>Orvik suggests a new name based on what’s in your files.</source>
        <comment>Onboarding, first step: what the application does</comment>
        <translation>Orvik stelt een nieuwe naam voor op basis van wat er in je bestanden staat.</translation>
    </message>
    <message>
        <source>AI reads your files and names them</source>
        <comment>Onboarding, first step: feature row</comment>
        <translation>AI leest je bestanden en geeft ze een naam</translation>
    </message>
    <message>
        <source>Dutch, Spanish and English</source>
        <comment>Onboarding, first step: feature row naming the filename languages</comment>
        <translation>Nederlands, Spaans en Engels</translation>
    </message>
    <message>
        <source>Get Started</source>
        <comment>Onboarding, first step: button</comment>
        <translation>Aan de slag</translation>
    </message>
</context>
</TS>
