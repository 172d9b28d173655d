<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Orvik</name>
    <message>
        <source>Give Orvik access to Finder</source>
        <comment>Onboarding, permission step: title</comment>
        <translation>Da acceso a Finder a Orvik</translation>
    </message>
    <message>
        <source>Give Orvik permission to control Finder, so it can rename your files in any folder.</source>
        <comment>Onboarding, permission step: why the permission is asked for</comment>
        <translation>Permite que Orvik controle Finder para que pueda renombrar tus archivos en cualquier carpeta.</translation>
    </message>
    <message>
        <source>Control Finder</source>
        <comment>Onboarding, permission step: the permission&apos;s name</comment>
        <translation>Controlar Finder</translation>
    </message>
    <message>
        <source>Rename files in any folder, instantly.</source>
        <comment>Onboarding, permission step: what the permission allows</comment>
        <translation>Renombra archivos en cualquier carpeta, al instante.</translation>
    </message>
    <message>
        <source>Granted</source>
        <comment>Onboarding, permission step: the permission is given</comment>
        <translation>Concedido</translation>
    </message>
    <message>
        <source>Grant access</source>
        <comment>Button: allow Orvik to control Finder</comment>
        <translation>Conceder acceso</translation>
    </message>
    <message>
        <source>Continue</source>
        <comment>Onboarding, permission step: button</comment>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>You can also grant this later in Settings ▸ Folders.</source>
        <comment>Onboarding, permission step: note under the buttons</comment>
        <translation>También puedes concederlo más tarde en Ajustes ▸ Carpetas.</translation>
    </message>
    <message>
        <source>Orvik is ready</source>
        <comment>Onboarding, last step: title</comment>
        <translation>Orvik está listo</translation>
    </message>
    <message>
        <source>Add your files and Orvik gets to work.</source>
        <comment>Onboarding, last step: text</comment>
        <translation>Añade tus archivos y Orvik se pone manos a la obra.</translation>
    </message>
    <message>
        <source>Start renaming</source>
        <comment>Onboarding, last step: button that ends the onboarding</comment>
        <translation>Empezar a renombrar</translation>
    </message>
    <message>
        <source>Welcome to Orvik</source>
        <comment>Onboarding, first step: title</comment>
        <translation>Bienvenido a Orvik</translation>
    </message>
    <message>
        <source>Orvik suggests a new name based on what’s in your files.</source>
        <comment>Onboarding, first step: what the application does</comment>
        <translation>Orvik sugiere un nombre nuevo según lo que contienen tus archivos.</translation>
    </message>
    <message>
        <source>AI reads your files and names them</source>
        <comment>Onboarding, first step: feature row</comment>
        <translation>La IA lee tus archivos y les pone nombre</translation>
    </message>
    <message>
        <source>Dutch, Spanish and English</source>
        <comment>Onboarding, first step: feature row naming the filename languages</comment>
        <translation>Neerlandés, español e inglés</translation>
    </message>
    <message>
        <source>Get Started</source>
        <comment>Onboarding, first step: button</comment>
        <translation>Empezar</translation>
    </message>
</context>
</TS>
